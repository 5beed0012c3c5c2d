/*
 * Runs the connectivity checker against a loopback echo server on a simulated clock and checks
 * what it reports and does. The checker sends probes as frames run; its static events write
 * timestamped results into the fixture's lists, and the tests drive frames until those lists show
 * the outcome they wait for. The network is cut at the web request layer, so offline probes do not
 * reach the server and its request count covers the online ones. Button states, booster locks and
 * the panel are then compared with the last result.
 */
#include "services/InternetChecker.h"

#include <chrono>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "services/NoInternetBtnHelper.h"
#include "tests/game/services/ServicesFixture.h"
#include "ui/BoosterHintBtn.h"
#include "ui/NoConnectionPanel.h"

namespace services_test {
namespace {

using brenlow::services::InternetChecker;
using brenlow::ui::NoConnectionPanel;

// The checker's events are static and outlive a test, so the fixture subscribes under its own
// address and unsubscribes before it destroys anything. Objects made by the helpers go into
// mObjects, which TearDown destroys.
class InternetCheckerTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base goes first: it creates package/assets, the parent folder the recursive copy
        // below needs, and starts the server that is given the /echo page.
        ServicesFixture::SetUp();
        // Three times the default step of 1/60 s. A 5 s probe interval then passes in about 100
        // frames, which cost at least 100 ms of real sleeping.
        mFrame = 0.05;
        engine::Clock::UseSimulated(638000000000000000LL);
        fs::copy(fs::path(QUARROW_SOURCE_DIR) / "assets/loca", mRoot / "package/assets/loca", fs::copy_options::recursive);
        brenlow::localization::LocalizationManager::Reset();
        mServer->SetContent("/echo", "ok");
        // The time is read inside the callback, so it marks when a result was reported, not when
        // its probe was sent.
        InternetChecker::OnInternetConnectionCheckedEvent.Add(this, [this](bool result) {
            mChecks.push_back({result, engine::Time::RealtimeSinceStartup()});
        });
        InternetChecker::OnInternetAvailableEvent.Add(this, [this] { mAvailableAt.push_back(engine::Time::RealtimeSinceStartup()); });
    }
    void TearDown() override {
        InternetChecker::OnInternetConnectionCheckedEvent.Remove(this);
        InternetChecker::OnInternetAvailableEvent.Remove(this);
        // Objects go in the order they were listed, so a checker is destroyed before the canvas
        // that holds its panel. This has to happen while the engine is still up, before the base
        // TearDown resets it.
        for (engine::GameObject* go : mObjects) engine::DestroyImmediate(go);
        brenlow::localization::LocalizationManager::Reset();
        ServicesFixture::TearDown();
    }

    // A checker with its panel under a canvas-sized root; it starts probing on its first frame.
    InternetChecker* MakeChecker() {
        engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        static_cast<engine::RectTransform*>(root->GetTransform())->SetSizeDelta({1080, 1920});
        engine::GameObject* go = engine::GameObject::Create("InternetChecker");
        // The object stays inactive while it is put together, because the echo address and the
        // panel must be in place before the first active frame starts a probe.
        go->SetActive(false);
        auto* checker = go->AddComponent<InternetChecker>();
        checker->echoServer = mServer->Url("/echo");
        NoConnectionPanel::Build(root->GetTransform(), "NoConnectionPanel")->AttachTo(*checker);
        go->SetActive(true);
        mObjects.push_back(go);
        mObjects.push_back(root);
        return checker;
    }
    engine::Button* MakeButton(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        mObjects.push_back(go);
        return go->AddComponent<engine::Button>();
    }
    brenlow::ui::BoosterHintBtn* MakeBooster() {
        engine::GameObject* go = engine::GameObject::Create("Booster");
        mObjects.push_back(go);
        auto* booster = go->AddComponent<brenlow::ui::BoosterHintBtn>();
        // The tests read this button's interactable flag to see whether a remaining lock keeps it
        // disabled.
        booster->btn = engine::Ref<engine::Button>(go->AddComponent<engine::Button>());
        return booster;
    }
    // Runs frames that take no simulated time (loopback still proceeds in real time) until `done`
    // holds or `realLimit` passes; true if it held.
    bool RunWithTimeStill(const std::function<bool()>& done, std::chrono::milliseconds realLimit = std::chrono::seconds(20)) {
        // With a step of 0 RunUntil still runs frames and sleeps 1 ms after each, so sockets make
        // progress while the simulated clock stands still. The old step is put back whether the
        // condition held or the limit passed.
        const double frame = std::exchange(mFrame, 0.0);
        const bool held = RunUntil(done, realLimit);
        mFrame = frame;
        return held;
    }
    // Counts the panel as shown for as long as its object is active, also in the middle of a
    // slide. The checker must have its panel attached, since the reference is followed without a
    // null test.
    bool PanelShown(InternetChecker* c) const { return c->checkConnectionPanel.Get()->GetGameObject()->ActiveSelf(); }
    std::size_t ChecksWith(bool result) const {
        std::size_t n = 0;
        for (const auto& c : mChecks) n += c.result == result;
        return n;
    }

    struct Check {
        bool result;
        // Simulated seconds since startup, on the same scale as mAvailableAt, so the two can be
        // subtracted.
        double at;
    };
    std::vector<Check> mChecks;
    std::vector<double> mAvailableAt;
    std::vector<engine::GameObject*> mObjects;
};

TEST_F(InternetCheckerTest, ProbesAboutEveryFiveSecondsAndFollowsTheNetwork) {
    InternetChecker* checker = MakeChecker();
    // Online is the assumed state before the first answer has come in.
    EXPECT_TRUE(InternetChecker::InternetAvailable());
    // Three results give two gaps to measure, and two available events fall within those gaps.
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() >= 3; }));
    for (const auto& c : mChecks) EXPECT_TRUE(c.result);
    for (std::size_t i = 1; i < mChecks.size(); ++i) {
        EXPECT_GE(mChecks[i].at - mChecks[i - 1].at, InternetChecker::kProbeInterval);
        // Waiting for loopback also costs simulated time, 0.05 s for each frame, so the gap is a
        // little over the interval. The extra second leaves room for 20 such frames.
        EXPECT_LT(mChecks[i].at - mChecks[i - 1].at, InternetChecker::kProbeInterval + 1.0);
    }
    // Each success is followed 5 s later by the available event.
    ASSERT_GE(mAvailableAt.size(), 2u);
    // The wait can only end on a frame boundary, so two frames, 0.1 s, are allowed either way.
    EXPECT_NEAR(mAvailableAt[0] - mChecks[0].at, InternetChecker::kProbeInterval, 2 * mFrame);
    // RunUntil stopped on a fresh result with the next probe still an interval away, so no request
    // is under way that could upset the count.
    EXPECT_EQ(mServer->RequestCount("/echo"), static_cast<int>(mChecks.size()));

    engine::WebRequestManager::SetNetworkEnabled(false);
    // Counted before waiting, so that the wait ends on a result that arrived after the network was
    // cut.
    const std::size_t before = mChecks.size();
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() > before; }));
    EXPECT_FALSE(mChecks.back().result);
    EXPECT_FALSE(InternetChecker::InternetAvailable());
    const std::size_t availableBefore = mAvailableAt.size();
    // Runs 0.2 s, or four frames, past the interval, so an available event wrongly tied to the
    // failed result would have come by now.
    RunFor(InternetChecker::kProbeInterval + 0.2);
    EXPECT_EQ(mAvailableAt.size(), availableBefore);
    EXPECT_TRUE(PanelShown(checker));
    EXPECT_EQ(checker->checkConnectionPanelText.Get()->text,
              brenlow::localization::LocalizationManager::GetLoca(InternetChecker::kNoInternetKey));

    engine::WebRequestManager::SetNetworkEnabled(true);
    // The last stored result is still a failure here, so this holds only once a new probe has
    // succeeded.
    ASSERT_TRUE(RunUntil([&] { return mChecks.back().result; }));
    EXPECT_TRUE(InternetChecker::InternetAvailable());
}

TEST_F(InternetCheckerTest, ButtonsFollowTheStateAndBoosterLocksComeBack) {
    InternetChecker* checker = MakeChecker();
    engine::Button* online = MakeButton("Online");
    auto* booster = MakeBooster();
    // The counter goes from 0 to 1 here, to 2 while offline and back to 1 once online. The checker
    // may therefore take back only the lock it added, and the button stays disabled at the end.
    booster->EnableBtn(false);  // a lock of its own, held throughout
    ASSERT_TRUE(RunUntil([&] { return !mChecks.empty(); }));
    // The first answer has been seen, so registration happens in a known online state and adds no
    // lock. Each button is registered twice to show that a duplicate is neither listed nor locked
    // a second time.
    InternetChecker::RegisterButton(online);
    InternetChecker::RegisterButton(online);
    InternetChecker::RegisterBoosterButton(booster);
    InternetChecker::RegisterBoosterButton(booster);
    EXPECT_EQ(checker->RegisteredButtonCount(), 1u);
    EXPECT_EQ(checker->RegisteredBoosterButtonCount(), 1u);
    EXPECT_TRUE(online->interactable);
    EXPECT_EQ(booster->LockCounter(), 1);

    engine::WebRequestManager::SetNetworkEnabled(false);
    // Calling back() is valid because the wait above made sure that mChecks holds a result.
    ASSERT_TRUE(RunUntil([&] { return !mChecks.back().result; }));
    EXPECT_FALSE(online->interactable);
    EXPECT_EQ(booster->LockCounter(), 2);
    // Further offline probes change nothing.
    const std::size_t offline = mChecks.size();
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() > offline; }));
    EXPECT_EQ(booster->LockCounter(), 2);
    // A button registered while offline starts locked; unregistering gives its +1 back.
    auto* late = MakeBooster();
    InternetChecker::RegisterBoosterButton(late);
    EXPECT_EQ(late->LockCounter(), 1);
    InternetChecker::UnregisterBoosterButton(late);
    // The second call finds nothing to remove. Giving the lock back twice would take the counter
    // to -1.
    InternetChecker::UnregisterBoosterButton(late);
    EXPECT_EQ(late->LockCounter(), 0);

    engine::WebRequestManager::SetNetworkEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return mChecks.back().result; }));
    EXPECT_TRUE(online->interactable);
    EXPECT_EQ(booster->LockCounter(), 1);
    EXPECT_FALSE(booster->btn.Get()->interactable);

    InternetChecker::UnregisterButton(online);
    EXPECT_EQ(checker->RegisteredButtonCount(), 0u);
    InternetChecker::UnregisterBoosterButton(booster);  // online: no offline lock to give back
    EXPECT_EQ(booster->LockCounter(), 1);
    EXPECT_TRUE(online->interactable);
}

// The watch holds booster buttons weakly through their component: a destroyed button drops out, and
// something that is not a component is refused with one line instead of being kept as a raw pointer.
TEST_F(InternetCheckerTest, BoosterButtonsAreHeldThroughTheirComponent) {
    InternetChecker* checker = MakeChecker();
    // Implements the button interface without being a component, and lives on the stack. It keeps
    // count as a lock counter would, +1 for each disable and -1 for each enable.
    struct NotAComponent : brenlow::services::INetworkBoundButton {
        int locks = 0;
        void EnableBtn(bool enable) override { locks += enable ? -1 : 1; }
    } loose;
    InternetChecker::RegisterBoosterButton(&loose);
    EXPECT_EQ(checker->RegisteredBoosterButtonCount(), 0u);
    EXPECT_EQ(LinesStartingWith("[InternetChecker] a booster button must be a component").size(), 1u);

    auto* booster = MakeBooster();
    InternetChecker::RegisterBoosterButton(booster);
    EXPECT_EQ(checker->RegisteredBoosterButtonCount(), 1u);
    engine::DestroyImmediate(booster->GetGameObject());
    // MakeBooster listed this object last, so pop_back removes exactly the one just destroyed and
    // TearDown does not destroy it again.
    mObjects.pop_back();
    // Destroying the object is enough: no unregister call and no frame came in between.
    EXPECT_EQ(checker->RegisteredBoosterButtonCount(), 0u);
    // One result must exist before the later wait may look at mChecks.back().
    ASSERT_TRUE(RunUntil([&] { return !mChecks.empty(); }));
    engine::WebRequestManager::SetNetworkEnabled(false);
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(RunUntil([&] { return !mChecks.back().result; }));
    // Going offline disables registered buttons, so a kept pointer would have left 1 here.
    EXPECT_EQ(loose.locks, 0) << "a refused button is never touched";
}

// The probe cycle slides the panel in at most once per 20 s; ShowWarningPanel ignores the spacing
// but never restarts a panel already in, and offline its text becomes the no-internet text.
TEST_F(InternetCheckerTest, PanelSpacingAndWarningText) {
    InternetChecker* checker = MakeChecker();
    const engine::Vector2 defpos = checker->DefPos();
    EXPECT_EQ(checker->HidePos().y, defpos.y + 2 * NoConnectionPanel::kHeight);
    EXPECT_FALSE(PanelShown(checker));
    engine::WebRequestManager::SetNetworkEnabled(false);
    std::vector<std::int64_t> shows;
    std::int64_t last = checker->LastPanelShowTime();
    const double end = engine::Time::RealtimeSinceStartup() + 62;
    // The condition doubles as a sampler that runs once per frame and records each change of the
    // show time. The 62 s take about 1240 frames, at least 1.24 s of real sleeping against the
    // limit of 20 s.
    RunUntil([&] {
        if (checker->LastPanelShowTime() != last) shows.push_back(last = checker->LastPanelShowTime());
        return engine::Time::RealtimeSinceStartup() >= end;
    });
    ASSERT_GE(shows.size(), 2u);
    // Show times are clock ticks, 1e7 to the second, so the 20 s spacing is 200000000 ticks.
    for (std::size_t i = 1; i < shows.size(); ++i)
        EXPECT_GE(shows[i] - shows[i - 1], static_cast<std::int64_t>(InternetChecker::kPanelSpacing * 1e7));
    // Four shows would span at least 60 s, so a fourth could fit only if the first came within the
    // first 2 s.
    EXPECT_LE(shows.size(), 3u);  // 62 s offline: at most one slide per 20 s
    // The slide lasts 0.5 + 4 + 0.5 s and ends hidden and inactive.
    ASSERT_TRUE(RunUntil([&] { return !PanelShown(checker); }));
    EXPECT_EQ(checker->checkConnectionPanel.Get()->AnchoredPosition().y, checker->HidePos().y);

    InternetChecker::ShowWarningPanel("Watch a video later");
    EXPECT_TRUE(PanelShown(checker));
    EXPECT_EQ(checker->checkConnectionPanelText.Get()->text,
              brenlow::localization::LocalizationManager::GetLoca(InternetChecker::kNoInternetKey));
    const std::int64_t shownAt = checker->LastPanelShowTime();
    // After 1 s the 0.5 s slide-in is over and 3.5 s of the 4 s hold remain, so the panel must
    // rest exactly at its shown position.
    RunFor(1.0);
    EXPECT_EQ(checker->checkConnectionPanel.Get()->AnchoredPosition().y, defpos.y);
    InternetChecker::ShowWarningPanel("again");
    // An unchanged show time proves that the second call did not start the slide again.
    EXPECT_EQ(checker->LastPanelShowTime(), shownAt);

    engine::WebRequestManager::SetNetworkEnabled(true);
    // The panel must be out again as well as the network back, because a panel that is already in
    // is not restarted by the next warning.
    ASSERT_TRUE(RunUntil([&] { return !mChecks.empty() && mChecks.back().result && !PanelShown(checker); }));
    InternetChecker::ShowWarningPanel("Watch a video later");
    EXPECT_EQ(checker->checkConnectionPanelText.Get()->text, "Watch a video later");
}

// While the simulated clock stands still the cycle's next probe (kProbeInterval away) can never come,
// so every check that arrives then was started by the immediate call, however long loopback takes.
TEST_F(InternetCheckerTest, ImmediateCheckStartsANewProbeAtOnce) {
    MakeChecker();
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() == 1; }));
    engine::WebRequestManager::SetNetworkEnabled(false);
    // From here on frames run only through RunWithTimeStill, so later results can be compared with
    // this time for exact equality.
    const double at = engine::Time::RealtimeSinceStartup();
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(RunWithTimeStill([&] { return mChecks.size() == 2; }));
    EXPECT_FALSE(mChecks.back().result);
    EXPECT_EQ(mChecks.back().at, at);
    // Asked again from inside the result's own event: one new probe follows at once, however long the
    // probes' answers take in real time (here 80 ms each).
    mServer->SetFault("/echo", quarrow::test::Fault::Delayed(80));
    engine::WebRequestManager::SetNetworkEnabled(true);
    int asked = 0;
    InternetChecker::OnInternetConnectionCheckedEvent.Add(&asked, [&asked](bool) {
        // The first result asks for another probe from within the event and the second only
        // counts, so asked ends at 2. Without the counter every answer would start one more probe.
        if (asked++ == 0) InternetChecker::CheckInternetConnectionImmediate();
    });
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(RunWithTimeStill([&] { return mChecks.size() == 4; }));
    // The subscription is keyed by a local variable that the callback also captures, so it has to
    // go before the test returns.
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(&asked);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(mChecks[2].at, at);
    EXPECT_EQ(mChecks[3].at, at);
    EXPECT_TRUE(mChecks[2].result);
    EXPECT_TRUE(mChecks[3].result);
    EXPECT_EQ(mServer->RequestCount("/echo"), 3) << "the first probe and the two asked for; none while offline";
    // No third probe follows until the cycle's interval has passed.
    RunWithTimeStill([&] { return mChecks.size() > 4; }, std::chrono::milliseconds(200));
    EXPECT_EQ(mChecks.size(), 4u);
}

TEST_F(InternetCheckerTest, DeactivationPausesTheCycleUntilReactivated) {
    InternetChecker* checker = MakeChecker();
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() == 1; }));
    checker->GetGameObject()->SetActive(false);
    // Three intervals make 15 s, long enough for further results to show up if the cycle were
    // still running.
    RunFor(3 * InternetChecker::kProbeInterval);
    EXPECT_EQ(mChecks.size(), 1u);
    checker->GetGameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return mChecks.size() == 2; }));
    // The server's count would also reveal a request whose answer was not reported: one came
    // before the pause and one after it.
    EXPECT_EQ(mServer->RequestCount("/echo"), 2);
}

TEST_F(InternetCheckerTest, HelperShowsThePanelOnlyWhileOffline) {
    InternetChecker* checker = MakeChecker();
    engine::Button* button = MakeButton("NeedsNet");
    auto* helper = button->GetGameObject()->AddComponent<brenlow::services::NoInternetBtnHelper>();
    // The helper takes the Button from its own object, where MakeButton has already put one.
    EXPECT_EQ(helper->btn.Get(), button);
    engine::PointerEventData data;
    ASSERT_TRUE(RunUntil([&] { return !mChecks.empty(); }));
    helper->OnPointerDown(data);
    EXPECT_FALSE(PanelShown(checker));
    engine::WebRequestManager::SetNetworkEnabled(false);
    // Asks at once instead of waiting out the interval; the press below must come after the failed
    // result is in.
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(RunUntil([&] { return !mChecks.back().result; }));
    helper->OnPointerDown(data);
    EXPECT_TRUE(PanelShown(checker));
}

}  // namespace
}  // namespace services_test
