/*
 * Runs the social SDK's initializer, the remote-analytics check and the attribution controller
 * against recording SDKs that answer when a test tells them to. A typical test starts a service,
 * runs frames to show that it still waits, delivers the answer by hand and then reads the
 * callbacks, the log and the recorded SDK calls. Callbacks write into one shared list, so both the
 * answers and their order can be compared. Where no frame runs between a call and its check, the
 * result has to come within the call itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AppsflyerController.h"
#include "analytics/FBSDKInitializer.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/time/Time.h"
#include "game/analytics/PartnerFixture.h"
#include "game/state/BuildSettings.h"
#include "services/FirebaseInitializer.h"

namespace {

using brenlow::analytics::AppsflyerController;
using brenlow::analytics::FBSDKInitializer;
using brenlow::services::FirebaseInitializer;
using Strings = std::vector<std::string>;

class PartnerServicesTest : public quarrow::test::PartnerFixture {
protected:
    /// A callback that notes "<tag>:<answer>" in `answers`.
    std::function<void(bool)> Note(const std::string& tag) {
        // The tag is copied but the list is reached through `this`, so the callback must not run
        // after the fixture is gone. `Note("a")` answered with true adds "a:1".
        return [this, tag](bool answer) { answers.push_back(tag + ":" + (answer ? "1" : "0")); };
    }
    Strings answers;
};

// --- the social SDK's initializer ---

TEST_F(PartnerServicesTest, EveryCallerOfOneSocialSdkAttemptIsAnsweredInOrderAndACallerAfterASuccessAtOnce) {
    FBSDKInitializer::InitFBSDK(Note("a"));
    // Joins the attempt that "a" opened, which is why the recorder sees a single "init" below.
    FBSDKInitializer::InitFBSDK(Note("b"));
    EXPECT_TRUE(FBSDKInitializer::InitInProcess());
    engine::FrameLoop::RunFrames(3);
    EXPECT_EQ(facebook->CallsOf("init").size(), 1u) << "one attempt for every caller";
    EXPECT_TRUE(answers.empty());
    facebook->FinishInit(true);
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(answers, (Strings{"a:1", "b:1"}));
    EXPECT_FALSE(FBSDKInitializer::InitInProcess());
    EXPECT_EQ(facebook->CallsOf("activate_app").size(), 1u);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[FBSDKInitializer] Facebook SDK inited"), 1);
    // The SDK is up by now, so "c" needs neither a frame nor another "init".
    FBSDKInitializer::InitFBSDK(Note("c"));
    EXPECT_EQ(answers.back(), "c:1") << "answered within the call";
    EXPECT_EQ(facebook->CallsOf("init").size(), 1u);
}

// A failure is not remembered as a success is: it closes the attempt, skips the activation and
// leaves the way open. The "init" count therefore goes from 1 to 2 when "b" asks, and "b" gets the
// answer of its own attempt.
TEST_F(PartnerServicesTest, AFailedSocialSdkAttemptAnswersFalseAndTheNextCallerStartsANewOne) {
    FBSDKInitializer::InitFBSDK(Note("a"));
    engine::FrameLoop::RunFrames(2);
    facebook->FinishInit(false);
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(answers, (Strings{"a:0"}));
    EXPECT_TRUE(facebook->CallsOf("activate_app").empty());
    EXPECT_EQ(CountLog(engine::LogType::Error, "[FBSDKInitializer] Failed to Initialize the Facebook SDK"), 1);
    FBSDKInitializer::InitFBSDK(Note("b"));
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(facebook->CallsOf("init").size(), 2u);
    facebook->FinishInit(true);
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(answers, (Strings{"a:0", "b:1"}));
}

TEST_F(PartnerServicesTest, ASocialSdkStartThatNeverEndsIsGivenUpAfterTheOrderedStartsLimit) {
    auto* initializer = Make<FBSDKInitializer>("FBSDKInitializer");
    auto task = initializer->InitService(engine::CancellationToken::None);
    FBSDKInitializer::InitFBSDK(Note("a"));
    // Still inside the 3 s limit that the log line names, so the caller has to be waiting. The
    // next run brings the total to 3.5 s, past the limit.
    engine::FrameLoop::RunSeconds(2.5);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(FBSDKInitializer::InitInProcess());
    engine::FrameLoop::RunSeconds(1.0);
    EXPECT_EQ(answers, (Strings{"a:0"}));
    EXPECT_FALSE(FBSDKInitializer::InitInProcess()) << "the flag does not stay up for ever";
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(CountLog(engine::LogType::Error, "[FBSDKInitializer] Failed to Initialize the Facebook SDK: no answer within 3 s"), 1);
    // The SDK that answers late is still activated.
    facebook->FinishInit(true);
    // The waiting caller has already been told false, but the SDK itself did come up, so it is
    // activated and logged as late. No frame runs in between, so this happens within `FinishInit`.
    EXPECT_EQ(facebook->CallsOf("activate_app").size(), 1u);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[FBSDKInitializer] Facebook SDK inited (late)"), 1);
}

TEST_F(PartnerServicesTest, TheSocialSdkCoveringTheGameStopsItsTimeUntilItShowsItAgain) {
    // A caller that wants no answer may pass a null callback; the attempt runs to its end all the
    // same.
    FBSDKInitializer::InitFBSDK(nullptr);
    engine::FrameLoop::RunFrames(2);
    facebook->FinishInit(true);
    // The flag says whether the game is shown: false means it is covered and the time scale drops
    // to 0, true brings it back to 1.
    facebook->FireHideUnity(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    facebook->FireHideUnity(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// --- the remote-analytics check ---

TEST_F(PartnerServicesTest, CallersBeforeTheCheckEndsHearWhenItEndsAndLaterOnesAtOnce) {
    auto* initializer = Make<FirebaseInitializer>("FirebaseInitializer");
    // Asked before `InitService` has even been called, while "b" asks during the check. Both wait
    // and are answered in the order they asked.
    FirebaseInitializer::CheckCanUseFirebase(Note("a"));
    auto task = initializer->InitService(engine::CancellationToken::None);
    FirebaseInitializer::CheckCanUseFirebase(Note("b"));
    engine::FrameLoop::RunFrames(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(task.IsCompleted());
    firebase->FinishCheck(sdk::DependencyStatus::Available);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(answers, (Strings{"a:1", "b:1"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(CountLog(engine::LogType::Info, "[Firebase] Dependencies correct"), 1);
    FirebaseInitializer::CheckCanUseFirebase(Note("c"));
    EXPECT_EQ(answers.back(), "c:1");
    // Three callers and one start lead to a single check; "c" gets the stored result.
    EXPECT_EQ(firebase->Count("check"), 1);
}

TEST_F(PartnerServicesTest, AnUnusableDeviceIsLoggedWithItsStatusAndEveryCallerHearsFalse) {
    const sdk::DependencyStatus statuses[] = {sdk::DependencyStatus::UnavailableMissing,
                                              sdk::DependencyStatus::UnavailableUpdateRequired,
                                              sdk::DependencyStatus::UnavailableOther};
    // Every round needs its own initializer, and the previous one has to be gone first, because a
    // second one beside it would remove itself. That is why the round ends with a destroy and a
    // frame.
    for (sdk::DependencyStatus status : statuses) {
        answers.clear();
        auto* initializer = Make<FirebaseInitializer>("FirebaseInitializer");
        FirebaseInitializer::CheckCanUseFirebase(Note("a"));
        (void)initializer->InitService(engine::CancellationToken::None);
        firebase->FinishCheck(status);
        const std::string name(sdk::DependencyStatusName(status));
        EXPECT_EQ(answers, (Strings{"a:0"})) << name;
        // The status name is part of the line, so the count is 1 in each round although the log is
        // not cleared between them.
        EXPECT_EQ(CountLog(engine::LogType::Error, "Could not resolve all Firebase dependencies: " + name), 1);
        EXPECT_FALSE(initializer->CanUseFirebase());
        engine::Destroy(initializer->GetGameObject());
        engine::FrameLoop::RunFrames(1);
    }
}

TEST_F(PartnerServicesTest, ACancelledOrDestroyedCheckAnswersItsWaitingCallersFalse) {
    engine::CancellationTokenSource source;
    auto* initializer = Make<FirebaseInitializer>("FirebaseInitializer");
    auto task = initializer->InitService(source.Token());
    FirebaseInitializer::CheckCanUseFirebase(Note("a"));
    // Cancelling ends the task as well as the wait: the caller hears false and the ordered start
    // is not held up.
    source.Cancel();
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(answers, (Strings{"a:0"}));
    EXPECT_TRUE(task.IsCompleted());
    firebase->FinishCheck(sdk::DependencyStatus::Available);
    EXPECT_FALSE(initializer->CanUseFirebase()) << "an answer after the cancellation changes nothing";

    engine::Destroy(initializer->GetGameObject());
    engine::FrameLoop::RunFrames(1);
    answers.clear();
    auto* second = Make<FirebaseInitializer>("FirebaseInitializer");
    (void)second->InitService(engine::CancellationToken::None);
    FirebaseInitializer::CheckCanUseFirebase(Note("b"));
    // Destroyed while its check is still open and with no cancellation, so "b" can be answered
    // only through the destruction.
    engine::Destroy(second->GetGameObject());
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(answers, (Strings{"b:0"}));
    // No initializer is left that could answer later, so a waiting callback would never be called.
    FirebaseInitializer::CheckCanUseFirebase(Note("c"));
    EXPECT_EQ(answers.back(), "c:0") << "without an initializer the answer is false at once";
}

TEST_F(PartnerServicesTest, ASecondFirebaseInitializerRemovesItself) {
    auto* first = Make<FirebaseInitializer>("FirebaseInitializer");
    // Keeps the id and not the pointer, since the object is destroyed within the next frame and
    // the pointer would dangle.
    const engine::ObjectId second = Make<FirebaseInitializer>("FirebaseInitializer")->Id();
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(FirebaseInitializer::Instance(), first);
    EXPECT_FALSE(engine::Object::IsAlive(second));
}

// --- the attribution controller ---

TEST_F(PartnerServicesTest, TheAttributionControllerStartsTheSdkAndAnnouncesItsAnswer) {
    brenlow::game::BuildSettings settings;
    settings.DEV_KEY = "qR7testKey0000000000zz";
    // The settings have to be in place before `InitService`, which hands the key to the SDK.
    brenlow::game::BuildSettings::Set(settings);
    auto* controller = Make<AppsflyerController>("AppsflyerController");
    std::vector<bool> heard;
    int listener = 0;
    auto connection = AppsflyerController::OnInitEvent.Connect(&listener, [&heard](bool started) { heard.push_back(started); });
    auto task = controller->InitService(engine::CancellationToken::None);
    // An assertion that stops the test, because the lines below index the three calls. Debug flag,
    // init and start have all been made in this order before a frame runs.
    ASSERT_EQ(appsflyer->Calls().size(), 3u);
    EXPECT_EQ(appsflyer->Calls()[0].Kind, "set_debug");
    EXPECT_FALSE(appsflyer->Calls()[0].Flag);
    EXPECT_EQ(appsflyer->Calls()[1].Kind, "init");
    EXPECT_EQ(appsflyer->Calls()[1].DevKey, settings.DEV_KEY);
    EXPECT_EQ(appsflyer->Calls()[1].AppId, engine::Application::Identifier());
    EXPECT_EQ(appsflyer->Calls()[2].Kind, "start");
    EXPECT_EQ(CountLog(engine::LogType::Info, "[AppsflyerController] startSDK"), 1);
    // Having called start is not enough: until the SDK answers, the task stays open and the
    // controller does not count as inited.
    engine::FrameLoop::RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(AppsflyerController::IsInited());
    appsflyer->FireStartResponse(true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(AppsflyerController::IsInited());
    EXPECT_EQ(heard, std::vector<bool>{true});
    (void)controller->InitService(engine::CancellationToken::None);
    // The second `InitService` finds the SDK already started, so the count stays at 1.
    EXPECT_EQ(appsflyer->Count("start"), 1) << "the SDK is started once per process";
    const std::string key = settings.DEV_KEY;
    for (const auto& line : mLog) EXPECT_EQ(line.first.find(key), std::string::npos) << "the key is never logged";
}

TEST_F(PartnerServicesTest, AnAttributionStartRefusedIsLoggedAndASecondControllerRemovesItself) {
    auto* controller = Make<AppsflyerController>("AppsflyerController");
    const engine::ObjectId second = Make<AppsflyerController>("AppsflyerController")->Id();
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(AppsflyerController::Instance(), controller);
    EXPECT_FALSE(engine::Object::IsAlive(second));
    auto task = controller->InitService(engine::CancellationToken::None);
    // A refusal completes the task just as a success does, so whoever waits on it goes on. Only
    // `IsInited` and the error line tell the two apart.
    appsflyer->FireStartResponse(false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(task.IsCompleted()) << "the ordered start goes on";
    EXPECT_FALSE(AppsflyerController::IsInited());
    EXPECT_EQ(CountLog(engine::LogType::Error, "[AppsflyerController] the SDK did not start"), 1);
}

}  // namespace
