#include "ads/TryWatchRewardAd.h"

#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/time/Time.h"
#include "game/state/RoutinerInstance.h"

namespace {

using ads_test::AdShowResTypes;
using ads_test::PlacementId;
using brenlow::ads::TryWatchRewardAd;

// A wait indicator that writes down what the request asked of it, in order.
class RecordingPreloader : public engine::Behaviour, public brenlow::ads::IAdPreloader {
public:
    std::vector<std::string> calls;
    void Lock() override { calls.push_back("Lock"); }
    void HideUI() override { calls.push_back("HideUI"); }
    void ShowPreloader() override { calls.push_back("ShowPreloader"); }
    void HidePreloader() override { calls.push_back("HidePreloader"); }
    void ShowUI() override { calls.push_back("ShowUI"); }
    void Unlock() override { calls.push_back("Unlock"); }
};

class RecordingBlocker : public engine::Behaviour, public brenlow::ads::IScreenBlocker {
public:
    std::vector<bool> states;
    void SetBlocking(bool block) override { states.push_back(block); }
};

const std::vector<std::string> kStartCalls = {"Lock", "HideUI", "ShowPreloader"};
const std::vector<std::string> kWholeWait = {"Lock", "HideUI", "ShowPreloader", "HidePreloader", "ShowUI", "Unlock"};

// The ad manager with a test provider; every request's answers are kept.
class TryWatchRewardAdTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        MakeManager([](ads_test::TestAdsProvider& p) { p.ready = true; });
        Frames(2);
        ASSERT_NE(provider, nullptr);
        preloader = engine::GameObject::Create("HintButton")->AddComponent<RecordingPreloader>();
    }
    // Starts a request whose answers land in `answers`.
    void Watch(std::vector<bool>& into, bool block = false) {
        TryWatchRewardAd::TryWatch(block, preloader, PlacementId::Hint, [&into](bool watched) { into.push_back(watched); });
    }
    // Runs frames until `done` or `limit` seconds; the seconds it took.
    double RunUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = engine::Time::RealtimeSinceStartup();
        while (!done() && engine::Time::RealtimeSinceStartup() - start < limit) Frames(1);
        return engine::Time::RealtimeSinceStartup() - start;
    }
    RecordingPreloader* preloader = nullptr;
    std::vector<bool> answers;
};

// Every outcome of the show: only a video watched to its end counts.
TEST_F(TryWatchRewardAdTest, OnlyAVideoWatchedToItsEndAnswersTrue) {
    const struct {
        AdShowResTypes result;
        bool watched;
    } cases[] = {{AdShowResTypes::Watched, true},
                 {AdShowResTypes::ClickAndWatch, true},
                 {AdShowResTypes::Canceled, false},
                 {AdShowResTypes::Clicked, false},
                 {AdShowResTypes::NotReady, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(brenlow::ads::AdShowResTypesName(c.result)));
        answers.clear();
        preloader->calls.clear();
        provider->held = nullptr;
        Watch(answers);
        EXPECT_TRUE(TryWatchRewardAd::IsShowing()) << "ready at the first poll: shown at once";
        EXPECT_EQ(preloader->calls, kStartCalls);
        ASSERT_TRUE(provider->held);
        provider->Answer(c.result);
        Frames(2);
        EXPECT_EQ(answers, std::vector<bool>{c.watched});
        EXPECT_EQ(preloader->calls, kWholeWait) << "the indicator gives way in the order of the wait's end";
        EXPECT_FALSE(TryWatchRewardAd::IsWatching());
        EXPECT_EQ(provider->showAsks.back().first, PlacementId::Hint);
        Advance(120);  // past the rewarded interval, for the next case
    }
}

// Polls at 0, 1, 2 and 3 s: a video that becomes ready on the third poll is shown after about 2 s; one
// that never does is given up after the fourth wait, with the warning check, about 4 s in.
TEST_F(TryWatchRewardAdTest, PollsFourTimesASecondApart) {
    provider->ready = false;
    Watch(answers);
    const double third = RunUntil([&] { return provider->readyAsks.size() >= 2; });
    EXPECT_NEAR(third, 1.0, 0.05);
    provider->ready = true;
    const double shown = RunUntil([&] { return provider->shows > 0; });
    EXPECT_NEAR(third + shown, 2.0, 0.05) << "shown at the third poll";
    provider->Answer(AdShowResTypes::Watched);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});

    answers.clear();
    Advance(120);
    provider->ready = false;
    provider->readyAsks.clear();
    brenlow::analytics::gameevents::GameEventsAnalyticsManager::ResetAvailabilityThrottle();
    const std::size_t availableBefore = Events("video_ads_available").size();
    Watch(answers);
    const double gaveUp = RunUntil([&] { return !answers.empty(); });
    EXPECT_NEAR(gaveUp, 4.0, 0.05);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(provider->readyAsks.size(), 5u) << "four polls and the final check";
    EXPECT_EQ(Events("video_ads_available").size(), availableBefore + 1) << "only the final check reports";
    EXPECT_EQ(provider->shows, 1);
}

// Drawing cancels a wait that polls (the caller hears false at once) but not a video on screen.
TEST_F(TryWatchRewardAdTest, StopWatchCancelsPollingButNotAVideoOnScreen) {
    provider->ready = false;
    Watch(answers);
    Frames(10);
    TryWatchRewardAd::StopWatch();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(preloader->calls, kWholeWait);
    EXPECT_FALSE(TryWatchRewardAd::IsWatching());
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(answers.size(), 1u) << "the stopped wait never answers again";
    EXPECT_EQ(provider->shows, 0);

    answers.clear();
    preloader->calls.clear();
    provider->ready = true;
    Watch(answers);
    ASSERT_TRUE(TryWatchRewardAd::IsShowing());
    TryWatchRewardAd::StopWatch();
    EXPECT_TRUE(answers.empty()) << "a video on screen plays on";
    EXPECT_TRUE(TryWatchRewardAd::IsShowing());
    provider->Answer(AdShowResTypes::Watched);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(preloader->calls, kWholeWait);
}

// A second request while the first polls replaces it (the first hears false, the second polls from its
// first poll); while the first's video is on screen the second is refused at once and the first keeps
// its answer.
TEST_F(TryWatchRewardAdTest, ASecondRequestReplacesAPollingOneAndIsRefusedDuringAVideo) {
    provider->ready = false;
    std::vector<bool> first, second;
    Watch(first);
    RunUntil([] { return false; }, 1.5);
    const std::size_t asksBefore = provider->readyAsks.size();
    Watch(second);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(provider->readyAsks.size(), asksBefore + 1) << "the second request polls at once";
    const double gaveUp = RunUntil([&] { return !second.empty(); });
    EXPECT_NEAR(gaveUp, 4.0, 0.05) << "a wait of its own, from its first poll";
    EXPECT_EQ(second, std::vector<bool>{false});

    first.clear();
    second.clear();
    Advance(120);
    provider->ready = true;
    Watch(first);
    ASSERT_TRUE(TryWatchRewardAd::IsShowing());
    Watch(second);
    EXPECT_EQ(second, std::vector<bool>{false}) << "refused at once";
    EXPECT_TRUE(first.empty());
    provider->Answer(AdShowResTypes::Watched);
    Frames(2);
    EXPECT_EQ(first, std::vector<bool>{true}) << "the first caller keeps its answer";
    EXPECT_EQ(second, std::vector<bool>{false});
}

// The screen blocker is on for the whole wait when asked for, and off at its end; a wait whose host goes
// away answers false once, and an indicator that went away is never touched.
TEST_F(TryWatchRewardAdTest, BlockerHostAndIndicatorLifetimes) {
    auto* blocker = engine::GameObject::Create("ScreenBlocker")->AddComponent<RecordingBlocker>();
    TryWatchRewardAd::SetScreenBlocker(blocker);
    provider->ready = false;
    Watch(answers, true);
    EXPECT_EQ(blocker->states, std::vector<bool>{true});
    RunUntil([&] { return !answers.empty(); });
    EXPECT_EQ(blocker->states, (std::vector<bool>{true, false}));

    answers.clear();
    Watch(answers);
    Frames(5);
    brenlow::game::RoutinerInstance::ClearAll();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the caller is answered when the wait dies with its host";
    EXPECT_FALSE(TryWatchRewardAd::IsWatching());

    answers.clear();
    Watch(answers);
    engine::DestroyImmediate(preloader->GetGameObject());
    RunUntil([&] { return !answers.empty(); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the wait ends normally without its indicator";
}

}  // namespace
