// The partner services' process-wide state comes back as a fresh process has it through the engine's
// one reset, so a test program run whole sees no start, queue or SDK another test left behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "analytics/AppsflyerController.h"
#include "analytics/FBSDKInitializer.h"
#include "analytics/adstargeting/FirebaseAnalyticsManager.h"
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/appsflyer/RecordingAppsFlyer.h"
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/facebook/RecordingFacebookSdk.h"
#include "sdk/firebase/Firebase.h"
#include "sdk/firebase/RecordingFirebase.h"

namespace {

using brenlow::analytics::AppsflyerController;
using brenlow::analytics::FBSDKInitializer;
using brenlow::analytics::adstargeting::FirebaseAnalyticsManager;
using brenlow::analytics::adstargeting::custom::CustomEventsHandlerManager;

// Gives an empty sender list, so a manager that takes its senders from here holds 0 of them and
// fails the check for 2.
std::vector<std::shared_ptr<brenlow::analytics::adstargeting::custom::ICustomEventSender>> NoSenders() { return {}; }

// Uses no fixture, so it resets and installs the engine modules itself before it starts and resets
// them once more at the end. A case pairs a change to process-wide state with a check that the
// change is gone.
TEST(PartnerResets, ResetAllPutsThePartnerServicesStateBack) {
    engine::EngineModules::ResetAll();
    engine::EngineModules::InstallAll();
    engine::Log::SetConsoleEnabled(false);
    auto appsflyer = std::make_shared<sdk::RecordingAppsFlyer>();
    auto facebook = std::make_shared<sdk::RecordingFacebookSdk>();
    auto firebase = std::make_shared<sdk::RecordingFirebase>();

    struct Case {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> clean;
    };
    // The order matters. The first case puts the recorders into the SDK slots, and the attribution
    // case later fires its answer on that same recorder. The `[=]` lambdas copy the shared
    // pointers, so the recorders outlive a reset that empties the slots.
    const std::vector<Case> cases = {
        {"SDK slots",
         [=] {
             sdk::AppsFlyer::Set(appsflyer);
             sdk::FacebookSdk::Set(facebook);
             sdk::Firebase::Set(firebase);
         },
         [=] {
             // Compares addresses, so one recorder left in its slot is enough to fail the check.
             return &sdk::AppsFlyer::Current() != appsflyer.get() && &sdk::FacebookSdk::Current() != facebook.get() &&
                    &sdk::Firebase::Current() != firebase.get();
         }},
        {"social SDK attempt", [] { FBSDKInitializer::InitFBSDK([](bool) {}); }, [] { return !FBSDKInitializer::InitInProcess(); }},
        {"attribution start",
         [=] {
             auto* controller = engine::GameObject::Create("AppsflyerController")->AddComponent<AppsflyerController>();
             (void)controller->InitService(engine::CancellationToken::None);
             appsflyer->FireStartResponse(true);
         },
         [] { return !AppsflyerController::IsInited(); }},
        {"remote-analytics queue",
         [] {
             auto* provider = engine::GameObject::Create("FirebaseAnalyticsProvider")->AddComponent<FirebaseAnalyticsManager>();
             provider->LOG_EVENT_TUTORIAL_END();
         },
         [] { return FirebaseAnalyticsManager::QueuedEvents() == 0; }},
        {"milestone senders", [] { CustomEventsHandlerManager::SetSenderFactory(&NoSenders); },
         [] {
             // This check is no plain read: it needs a live manager, because the sender count is
             // looked at after `InitService`.
             auto* manager = engine::GameObject::Create("CustomEventsHandlerManager")->AddComponent<CustomEventsHandlerManager>();
             (void)manager->InitService(engine::CancellationToken::None);
             // The default senders: the remote-analytics one and the attribution one.
             const bool defaults = manager->Senders().size() == 2;
             // Removes the manager just built. It also resets everything else, so this case has to
             // stay last: a check placed after it would pass whatever the reset under test had
             // done.
             engine::EngineModules::ResetAll();
             engine::EngineModules::InstallAll();
             return defaults;
         }},
    };
    // The last check builds a manager and resets behind itself, so every case is changed again after.
    for (const Case& c : cases) {
        // Shows that the change really takes effect; without this, a check that holds from the
        // start would pass below and prove nothing.
        c.dirty();
        EXPECT_FALSE(c.clean()) << c.name << " was not changed";
    }
    for (const Case& c : cases) c.dirty();

    // The reset under test, with all the changes in place at once.
    engine::EngineModules::ResetAll();
    engine::EngineModules::InstallAll();
    for (const Case& c : cases) EXPECT_TRUE(c.clean()) << c.name;
    engine::EngineModules::ResetAll();
}

}  // namespace
