#include "services/initordermanager/ServicesInitOrderManager.h"

#include <cmath>
#include <optional>

#include "../../startup/StartupFixture.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/Time.h"
#include "services/initordermanager/IInitOrderService.h"

namespace {

using brenlow::services::initordermanager::IInitOrderService;
using brenlow::services::initordermanager::ServicesInitOrderManager;

// A service whose start takes `seconds` (negative: never ends; 0: ends within the call).
class TestService : public engine::Behaviour, public IInitOrderService {
public:
    double seconds = 0;
    bool fail = false;
    int calls = 0;
    double startedAt = -1;
    engine::CancellationToken token;
    engine::TaskCompletionSource<void> never;

    engine::Task<void> InitService(engine::CancellationToken t) override {
        ++calls;
        startedAt = engine::Time::RealtimeSinceStartup();
        token = t;
        if (fail) return engine::Task<void>::FromError("refused");
        if (seconds < 0) return never.GetTask();
        if (seconds == 0) return engine::Task<void>::FromResult();
        return engine::Delay(seconds);
    }
};

// The test's clock: frames of 1/64 s, a length the simulated clock adds up exactly, so a wait of S
// seconds ends in the first frame at or past S and each expectation below can say how late a wait may
// end (never early, at most a frame) instead of leaning on how sums of 1/60 s happen to round.
constexpr double kStep = 1.0 / 64;

class ServicesInitOrderManagerTest : public startup_test::StartupFixture {
protected:
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(kStep);
    }
    static void StepFor(double seconds) { Step(static_cast<int>(std::ceil(seconds / kStep))); }
    TestService* AddService(const std::string& name, double seconds) {
        auto* s = engine::GameObject::Create(name)->AddComponent<TestService>();
        s->seconds = seconds;
        return s;
    }
    ServicesInitOrderManager* MakeManager(const std::vector<TestService*>& ordered, const std::vector<TestService*>& immediate = {}) {
        auto* m = engine::GameObject::Create("ServicesInitOrderManager")->AddComponent<ServicesInitOrderManager>();
        for (auto* s : ordered) m->m_ServicesByOrderList.emplace_back(s);
        for (auto* s : immediate) m->m_ServicesStartImmediateList.emplace_back(s);
        return m;
    }
    // Calls InitServices and runs frames until it completes (or `limit` seconds pass).
    double RunToCompletion(ServicesInitOrderManager* m, double limit = 10) {
        const double start = engine::Time::RealtimeSinceStartup();
        m->InitServices([this](float c, float n) { progress.emplace_back(c, n); }, [this] { ++completions; });
        while (completions == 0 && engine::Time::RealtimeSinceStartup() - start < limit) Step();
        return engine::Time::RealtimeSinceStartup() - start;
    }
    std::vector<std::pair<float, float>> progress;
    int completions = 0;
};

TEST_F(ServicesInitOrderManagerTest, ThreeInstantServicesReportOrderedProgressAndTakeAboutPointNineSeconds) {
    auto* a = AddService("A", 0);
    auto* b = AddService("B", 0);
    auto* c = AddService("C", 0);
    auto* m = MakeManager({a, b, c});
    Step();
    const double took = RunToCompletion(m);
    EXPECT_EQ(completions, 1);
    const std::vector<std::pair<float, float>> expected = {{0.f, 1.f / 3}, {1.f / 3, 2.f / 3}, {2.f / 3, 1.f}, {1.f, 1.f}};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(progress[i].first, expected[i].first) << i;
        EXPECT_FLOAT_EQ(progress[i].second, expected[i].second) << i;
    }
    // 0.3 s before the first, 0.2 s after each: four waits, each at most a frame late.
    EXPECT_GE(took, 0.9);
    EXPECT_LE(took, 0.9 + 4 * kStep);
    EXPECT_LT(a->startedAt, b->startedAt);
    EXPECT_LT(b->startedAt, c->startedAt);
    EXPECT_GE(c->startedAt - b->startedAt, 0.2);
    EXPECT_LE(c->startedAt - b->startedAt, 0.2 + kStep);
    EXPECT_EQ(CountLines("[ServicesInitializer] service: B; init secs: "), 1);
    Step(128);
    EXPECT_EQ(completions, 1);  // exactly once
}

TEST_F(ServicesInitOrderManagerTest, AServiceThatNeverCompletesCostsAboutThreeSecondsAndIsLogged) {
    auto* stuck = AddService("Stuck", -1);
    auto* next = AddService("Next", 0);
    auto* m = MakeManager({stuck, next});
    Step();
    const double took = RunToCompletion(m);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(CountLines("[ServicesInitializer] service: Stuck; init timout!"), 1);
    EXPECT_EQ(next->calls, 1);
    // The timeout ends the wait in the first frame past 3 s, then the 0.2 s pause.
    EXPECT_GT(next->startedAt - stuck->startedAt, 3.0 + 0.2);
    EXPECT_LE(next->startedAt - stuck->startedAt, 3.0 + 0.2 + 2 * kStep);
    EXPECT_GT(took, 0.3 + 3.0 + 0.2 + 0.2);
    EXPECT_LE(took, 0.3 + 3.0 + 0.2 + 0.2 + 4 * kStep);
    // Its late completion changes nothing.
    stuck->never.SetResult();
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress.size(), 3u);
}

TEST_F(ServicesInitOrderManagerTest, SlowAndFailingServicesCountAsDone) {
    auto* slow = AddService("Slow", 1.0);
    auto* failing = AddService("Failing", 0);
    failing->fail = true;
    auto* m = MakeManager({slow, failing});
    Step();
    const double took = RunToCompletion(m);
    EXPECT_EQ(completions, 1);
    // The slow service's own second and its completion, seen at most a frame after it, among the waits.
    EXPECT_GE(took, 0.3 + 1.0 + 0.2 + 0.2);
    EXPECT_LE(took, 0.3 + 1.0 + 0.2 + 0.2 + 5 * kStep);
    EXPECT_EQ(CountLines("init timout!"), 0);
    EXPECT_EQ(CountLines("[ServicesInitializer] service: Failing; init secs: "), 1);
}

TEST_F(ServicesInitOrderManagerTest, ImmediateGroupStartsInTheFirstFrameAndIsCancelledOnDestroy) {
    auto* early = AddService("Early", -1);
    auto* ordered = AddService("Ordered", 0);
    auto* m = MakeManager({ordered}, {early});
    EXPECT_EQ(early->calls, 0);
    Step();
    EXPECT_EQ(early->calls, 1);
    EXPECT_FALSE(early->token.IsCancellationRequested());
    engine::DestroyImmediate(m->GetGameObject());
    EXPECT_TRUE(early->token.IsCancellationRequested());
    EXPECT_EQ(ordered->calls, 0);
}

TEST_F(ServicesInitOrderManagerTest, DestroyWhileTheChainRunsCompletesAndStartsNoFurtherService) {
    auto* stuck = AddService("Stuck", -1);
    auto* never = AddService("Never", 0);
    auto* m = MakeManager({stuck, never});
    Step();
    m->InitServices([this](float c, float n) { progress.emplace_back(c, n); }, [this] { ++completions; });
    StepFor(1.0);
    ASSERT_EQ(stuck->calls, 1);
    engine::Destroy(m->GetGameObject());
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(never->calls, 0);
    EXPECT_TRUE(stuck->token.IsCancellationRequested());
    StepFor(4.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(never->calls, 0);
}

TEST_F(ServicesInitOrderManagerTest, EmptyOrderedGroupReportsDoneAndCompletes) {
    auto* m = MakeManager({});
    Step();
    RunToCompletion(m);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress, (std::vector<std::pair<float, float>>{{1.f, 1.f}}));
}

}  // namespace
