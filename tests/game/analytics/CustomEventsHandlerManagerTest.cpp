/*
 * Checks the milestone tracking that starts with an installation: playtime events sent to two
 * services, and ads counted on day zero. A test first writes any stored state to PlayerPrefs, then
 * calls StartServices, which answers for both SDKs, and then StartManager, which reads that state.
 * After that it moves time, either with Away or by running frames, and compares the events
 * received by each service with the flags left in PlayerPrefs. Those flags outlive the manager, so
 * a second StartManager within a test acts as the next launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/IAdsWatchDispatcher.h"
#include "analytics/AppsflyerController.h"
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/events/EventSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/analytics/PartnerFixture.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "services/FirebaseInitializer.h"

namespace {

using brenlow::analytics::AppsflyerController;
using brenlow::analytics::adstargeting::custom::CustomEventsHandlerManager;
using brenlow::services::FirebaseInitializer;
using engine::PlayerPrefs;
using Strings = std::vector<std::string>;

/// The ad manager as the milestones see it.
class AdsWatched : public engine::Behaviour, public brenlow::ads::IAdsWatchDispatcher {
public:
    engine::Event<>& OnAdWatchEvent() override { return mWatched; }
    // Raises the same event that OnAdWatchEvent hands out, so whoever subscribed there sees one
    // watched ad.
    void Watch() { mWatched.Invoke(); }

private:
    engine::EventSource<> mWatched;
};

std::string Key(std::string_view key) { return std::string(key); }

class CustomEventsTest : public quarrow::test::PartnerFixture {
protected:
    void SetUp() override {
        PartnerFixture::SetUp();
        brenlow::game::BuildSettings settings;
        settings.DEV_KEY = "qR7testKey0000000000zz";
        brenlow::game::BuildSettings::Set(settings);
        ads = Make<AdsWatched>("AdsManager");
    }
    /// A player updating from an earlier version: not the install session.
    static void NotTheInstallSession() { PlayerPrefs::SetString("brenlow_quarrow_app_ver", "1.0.0"); }
    /// Tracked since `ago`.
    static void TrackedSince(engine::TimeSpan ago) {
        // Both keys are needed for a tracked installation. The date is counted back from the
        // simulated now: FromHours(30) stores a start 30 hours ago.
        PlayerPrefs::SetInt(Key(CustomEventsHandlerManager::SAVEDATA_NEED_COLLECT), 1);
        PlayerPrefs::SetString(Key(CustomEventsHandlerManager::SAVEDATA_START_DATE), engine::DateTime::UtcNow().Add(-ago).ToTickString());
    }
    /// The partner services, the attribution SDK answering `attributionStarts` (or not at all).
    void StartServices(std::optional<bool> attributionStarts = true, bool remoteUsable = true) {
        auto* initializer = Make<FirebaseInitializer>("FirebaseInitializer");
        (void)initializer->InitService(engine::CancellationToken::None);
        firebase->FinishCheck(remoteUsable ? sdk::DependencyStatus::Available : sdk::DependencyStatus::UnavailableMissing);
        auto* controller = Make<AppsflyerController>("AppsflyerController");
        (void)controller->InitService(engine::CancellationToken::None);
        // There are three cases: true and false are answers from the SDK, while nullopt leaves it
        // silent, so that a test can fire the response later or not at all.
        if (attributionStarts) appsflyer->FireStartResponse(*attributionStarts);
    }
    engine::Task<void> StartManager() {
        manager = Make<CustomEventsHandlerManager>("CustomEventsHandlerManager");
        // Taken before InitService, which can end with the manager destroyed, as happens for an
        // untracked installation. The id can still be asked about then, while the pointer must not
        // be used.
        managerId = manager->Id();
        manager->SetupDI(ads);
        auto task = manager->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(1);
        return task;
    }
    // Moves the clock without running a frame, so the manager notices the jump only at a later
    // check. Fractions of a tick are cut off by the cast.
    static void Away(double seconds) { engine::Clock::Advance(static_cast<std::int64_t>(seconds * engine::TimeSpan::TicksPerSecond)); }
    std::vector<std::string> Milestones() const { return appsflyer->EventNames(); }

    AdsWatched* ads = nullptr;
    CustomEventsHandlerManager* manager = nullptr;
    engine::ObjectId managerId;
};

TEST_F(CustomEventsTest, AFreshInstallStoresItsStartAndSendsPlaytime650ToBothServicesOnceAfter650Seconds) {
    StartServices();
    const std::string installed = std::to_string(engine::Clock::UtcNowTicks());
    auto task = StartManager();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(PlayerPrefs::GetInt(Key(CustomEventsHandlerManager::SAVEDATA_NEED_COLLECT)), 1);
    EXPECT_EQ(PlayerPrefs::GetString(Key(CustomEventsHandlerManager::SAVEDATA_START_DATE)), installed);

    // A check falls due about every five seconds, so each run of 5.1 s covers one. After 640 s
    // away and the first run at most about 645 s have passed, short of 650; ten more seconds bring
    // the next check to the mark.
    Away(640);
    engine::FrameLoop::RunSeconds(5.1);
    EXPECT_TRUE(FirebaseEvents().empty());
    Away(10);
    engine::FrameLoop::RunSeconds(5.1);
    EXPECT_EQ(FirebaseEvents(), Strings{"playtime_650"});
    EXPECT_EQ(Milestones(), Strings{"playtime_650"});
    EXPECT_TRUE(appsflyer->Calls().back().Values.empty());
    EXPECT_TRUE(firebase->Events()[0].Parameters.empty());
    EXPECT_EQ(PlayerPrefs::GetInt(Key(CustomEventsHandlerManager::SAVEDATA_PLAYTIME_650)), 1);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[CustomEventSender_Firebase::SendEvent] playtime_650"), 1);
    // Covers several more checks past 650 s, yet the stored flag keeps the event from going out
    // again, and 1150 is still far off.
    engine::FrameLoop::RunSeconds(20);
    EXPECT_EQ(FirebaseEvents(), Strings{"playtime_650"}) << "sent once";
    EXPECT_TRUE(manager->TimeCheckRunning()) << "1150 and 1500 are still to come";
}

TEST_F(CustomEventsTest, ARestartAnHourAfterInstallSendsTheThreeMilestonesFiveSecondsApartEachOncePerInstallation) {
    NotTheInstallSession();
    // One hour is 3600 s, so the 650, 1150 and 1500 marks have all passed before the start. They
    // still go out one per check, at about 5, 10 and 15 s, and not together.
    TrackedSince(engine::TimeSpan::FromHours(1));
    StartServices();
    (void)StartManager();
    // 4.8 s and then 0.3 s more close in on the first check from both sides: nothing before five
    // seconds, one event just after.
    engine::FrameLoop::RunSeconds(4.8);
    EXPECT_TRUE(Milestones().empty());
    engine::FrameLoop::RunSeconds(0.3);
    EXPECT_EQ(Milestones(), Strings{"playtime_650"});
    engine::FrameLoop::RunSeconds(5);
    EXPECT_EQ(Milestones(), (Strings{"playtime_650", "playtime_1150"}));
    engine::FrameLoop::RunSeconds(5);
    const Strings all{"playtime_650", "playtime_1150", "playtime_1500"};
    EXPECT_EQ(Milestones(), all);
    EXPECT_EQ(FirebaseEvents(), all);
    engine::FrameLoop::RunSeconds(30);
    EXPECT_EQ(Milestones(), all);
    EXPECT_FALSE(manager->TimeCheckRunning()) << "nothing is left to check for this installation";

    // The next start of the same installation reads the three flags and sends nothing again.
    engine::Destroy(manager->GetGameObject());
    // A frame lets the destruction take place before the next manager is made.
    engine::FrameLoop::RunFrames(1);
    (void)StartManager();
    engine::FrameLoop::RunSeconds(30);
    // The list keeps growing over both launches, so finding the same three entries shows that the
    // second launch added none.
    EXPECT_EQ(Milestones(), all);
}

TEST_F(CustomEventsTest, AnInstallationFromBeforeTheMilestonesIsNotTrackedAndNothingIsStored) {
    NotTheInstallSession();
    StartServices();
    auto task = StartManager();
    EXPECT_TRUE(task.IsCompleted());
    // With neither an install session nor a stored collect flag, the manager finishes its start
    // normally and then removes itself, so the task still completes for whoever awaits it.
    EXPECT_FALSE(engine::Object::IsAlive(managerId));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(CustomEventsHandlerManager::SAVEDATA_NEED_COLLECT)));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(CustomEventsHandlerManager::SAVEDATA_START_DATE)));
    // Past all three marks, and with three ads watched, so that anything still listening or
    // checking would show up below.
    Away(2000);
    for (int i = 0; i < 3; ++i) ads->Watch();
    engine::FrameLoop::RunSeconds(20);
    EXPECT_TRUE(Milestones().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(CustomEventsHandlerManager::SAVEDATA_ADS_WATCHED)));
}

TEST_F(CustomEventsTest, AdsWatchedOnDayZeroAreCountedAndTheTenthSendsNothing) {
    StartServices();
    (void)StartManager();
    for (int i = 0; i < 10; ++i) ads->Watch();
    EXPECT_EQ(PlayerPrefs::GetInt(Key(CustomEventsHandlerManager::SAVEDATA_ADS_WATCHED)), 10);
    EXPECT_TRUE(Milestones().empty());
    EXPECT_TRUE(FirebaseEvents().empty());

    // A damaged negative count starts again from 0 with one line.
    PlayerPrefs::SetInt(Key(CustomEventsHandlerManager::SAVEDATA_ADS_WATCHED), -4);
    // The count is set to 0 first and then raised for this ad, so -4 becomes 1 and not -3.
    ads->Watch();
    EXPECT_EQ(PlayerPrefs::GetInt(Key(CustomEventsHandlerManager::SAVEDATA_ADS_WATCHED)), 1);
    EXPECT_EQ(CountLog(engine::LogType::Error, "the stored day-0 ad count is damaged"), 1);
}

TEST_F(CustomEventsTest, AfterDayZeroAdsAreNotCountedAndADamagedStartDateCountsFromTwoDaysAgo) {
    NotTheInstallSession();
    // 30 hours is beyond the first day but well within a week, which separates the two checks
    // below.
    TrackedSince(engine::TimeSpan::FromHours(30));
    StartServices();
    (void)StartManager();
    EXPECT_FALSE(manager->IsDay0());
    EXPECT_TRUE(manager->IsFirstWeek());
    ads->Watch();
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(CustomEventsHandlerManager::SAVEDATA_ADS_WATCHED)));

    engine::Destroy(manager->GetGameObject());
    engine::FrameLoop::RunFrames(1);
    // Begins with digits on purpose: a reader that stopped at the first letter would take it for
    // 12 instead of finding it damaged.
    PlayerPrefs::SetString(Key(CustomEventsHandlerManager::SAVEDATA_START_DATE), "12ab");
    (void)StartManager();
    EXPECT_EQ(CountLog(engine::LogType::Error, "the stored start date is damaged"), 1);
    // The comparison is exact to the tick, which the simulated clock allows. 48 hours also keeps
    // the repaired installation out of day zero.
    EXPECT_EQ(manager->StartDate().Ticks(), engine::DateTime::UtcNow().Add(-engine::TimeSpan::FromHours(48)).Ticks());
    EXPECT_EQ(PlayerPrefs::GetString(Key(CustomEventsHandlerManager::SAVEDATA_START_DATE)), manager->StartDate().ToTickString());
}

TEST_F(CustomEventsTest, TrackingWaitsForTheAttributionSdkAndAnUnusableRemoteSdkStillCountsTheMilestoneAsSent) {
    StartServices(std::nullopt, /*remoteUsable=*/false);
    auto task = StartManager();
    engine::FrameLoop::RunSeconds(3.5);
    EXPECT_FALSE(task.IsCompleted()) << "the ordered start goes on without it after its limit";
    // Well past 650 s, but no check runs while the manager still waits for the attribution SDK.
    Away(700);
    engine::FrameLoop::RunSeconds(10);
    EXPECT_TRUE(Milestones().empty());
    appsflyer->FireStartResponse(true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    // The milestone comes with the first check after the answer, so the 700 s spent waiting count
    // as playtime.
    engine::FrameLoop::RunSeconds(5.1);
    EXPECT_EQ(Milestones(), Strings{"playtime_650"});
    EXPECT_TRUE(FirebaseEvents().empty()) << "the device cannot run the remote-analytics SDK";
    EXPECT_EQ(CountLog(engine::LogType::Info, "[CustomEventSender_Firebase::SendEvent] playtime_650"), 1);
    // The flag is stored although one service received nothing, so the milestone is not tried
    // again for that service later.
    EXPECT_EQ(PlayerPrefs::GetInt(Key(CustomEventsHandlerManager::SAVEDATA_PLAYTIME_650)), 1);
}

}  // namespace
