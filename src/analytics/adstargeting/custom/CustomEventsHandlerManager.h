#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ads/IAdsWatchDispatcher.h"
#include "analytics/adstargeting/custom/ICustomEventSender.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/routines/Routine.h"
#include "engine/time/DateTime.h"
#include "services/InterfaceRef.h"
#include "services/initordermanager/IInitOrderService.h"
#include "services/initordermanager/InitServiceTasks.h"

namespace brenlow::analytics::adstargeting::custom {

/// Watches a new player during the first days after installation and hands the milestones to its
/// senders (remote analytics, then attribution): 650, 1150 and 1500 seconds since the first start
/// (wall-clock time, closed time included; each once per installation, at most one per 5-second
/// check, so a player back after a long absence gets the outstanding ones 5 s apart), ads watched on
/// day 0 and levels reached on day 0 or in the first week. A player whose first session ran an older
/// version is not tracked: the manager removes itself and stores nothing.
class CustomEventsHandlerManager : public engine::Behaviour, public services::initordermanager::IInitOrderService {
public:
    /// 1 when this player is tracked.
    static constexpr std::string_view SAVEDATA_NEED_COLLECT = "savedata_custom_events_need_collect_data";
    /// Start of tracking: the decimal text of a tick count (UTC).
    static constexpr std::string_view SAVEDATA_START_DATE = "savedata_custom_events_start_date";
    /// Ads watched while tracking on day 0.
    static constexpr std::string_view SAVEDATA_ADS_WATCHED = "savedata_custom_events_ads_watched";
    /// 1 once the 650-second milestone was sent.
    static constexpr std::string_view SAVEDATA_PLAYTIME_650 = "savedata_custom_events_playtime_650";
    /// 1 once the 1150-second milestone was sent.
    static constexpr std::string_view SAVEDATA_PLAYTIME_1150 = "savedata_custom_events_playtime_1150";
    /// 1 once the 1500-second milestone was sent.
    static constexpr std::string_view SAVEDATA_PLAYTIME_1500 = "savedata_custom_events_playtime_1500";
    /// Seconds between two play-time checks.
    static constexpr double CheckIntervalSeconds = 5.0;

    /// The ad manager, as the source of the ad-watched notification (the root wiring calls this).
    void SetupDI(ads::IAdsWatchDispatcher* adsWatchDispatcher);
    /// Runs the initialisation once; completes when it is done (or at once when `token` is cancelled).
    engine::Task<void> InitService(engine::CancellationToken token) override;

    /// The dispatcher given by SetupDI (null when none, or gone).
    ads::IAdsWatchDispatcher* AdsWatchDispatcher() const { return mAdsWatchDispatcher.Get(); }
    /// Start of tracking.
    engine::DateTime StartDate() const { return mStartDT; }
    /// The senders, in calling order (empty until the initialisation created them).
    const std::vector<std::shared_ptr<ICustomEventSender>>& Senders() const { return mEventSenders; }
    /// True when tracking started less than 24 hours ago.
    bool IsDay0() const;
    /// True within 8 days of the start of tracking.
    bool IsFirstWeek() const;
    /// True while the play-time checks run.
    bool TimeCheckRunning() const { return mTimeCheckRunning; }

    /// Creates the senders the initialisation uses (tests put their own in); null: the two real ones.
    using SenderFactory = std::vector<std::shared_ptr<ICustomEventSender>> (*)();
    /// Replaces the sender factory (tests).
    static void SetSenderFactory(SenderFactory factory) { sSenderFactory = factory; }

protected:
    void OnDestroy() override;

private:
    void RunInit();
    void OnSenderInited();
    void FinishInit();
    void OnAdsWatchedDay0();
    void OnLevelChanged(int level);
    void CheckPlaytime();
    engine::Routine TimeCheckRoutine();
    template <class F>
    void ForEachSender(F call);

    static inline SenderFactory sSenderFactory = nullptr;
    services::InterfaceRef<ads::IAdsWatchDispatcher> mAdsWatchDispatcher;
    std::vector<std::shared_ptr<ICustomEventSender>> mEventSenders;
    engine::DateTime mStartDT = engine::DateTime::UtcNow();
    bool mPlaytime650Sended = false;
    bool mPlaytime1150Sended = false;
    bool mPlaytime1500Sended = false;
    bool mInitStarted = false;
    bool mTimeCheckRunning = false;
    std::size_t mSendersInited = 0;
    engine::EventConnection mAdsWatchConnection;
    engine::EventConnection mLevelConnection;
    services::initordermanager::InitServiceTasks mInitTasks;
};

}  // namespace brenlow::analytics::adstargeting::custom
