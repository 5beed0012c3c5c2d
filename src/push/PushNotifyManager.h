#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/DateTime.h"
#include "push/NotifyToSend.h"
#include "push/PushNotifiesSet.h"
#include "services/InterfaceRef.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::push {

class IPushNotifyCenter;
class PushNotifyCenterAndroid;

/// The reminders while the game is in the background. Each time the game loses focus it plans the
/// week from the shipped set: every pending notification is cancelled, saved times that lie ahead are
/// kept, passed ones move a week on, and when nothing saved lies ahead a fresh week starts today; only
/// reminders more than MinMinutesToPushNotify minutes ahead are sent, and every planned time is saved
/// under SAVE_DATA_SCHEDULED_DATES. Then one-off reminders are asked for (OnWeekScheduledEvent), so
/// the cancel never wipes them. Each time focus returns it counts what showed while the game was
/// away and cancels everything. Nothing happens until the device side has reported that it can post.
/// A service of the start-up: the scene starts it at once, beside the ordered chain.
class PushNotifyManager : public engine::Behaviour, public services::initordermanager::IInitOrderService {
public:
    /// Key of the saved week.
    static constexpr std::string_view SAVE_DATA_SCHEDULED_DATES = "savedata_scheduled_dates";
    /// Key of the last time the game went to the background: "year;month;day;hour;minute", local.
    static constexpr std::string_view SAVE_LAST_UNFOCUSED_DATE = "brenlow_vellit_last_unfocused_date";
    /// Name of the device side's object.
    static constexpr const char* kCenterObjectName = "PushNotifyCenter_Android";

    /// Raised on each focus loss once the week is planned: the moment to ask for one-off reminders.
    static engine::OwnedEvent<PushNotifyManager> OnWeekScheduledEvent;
    /// Raised with the title and body of each notification that shows while the game runs.
    static engine::OwnedEvent<PushNotifyManager, const std::string&, const std::string&> OnNotificationShownEvent;

    /// The live instance, or null.
    static PushNotifyManager* Instance() { return s_instance; }
    /// Adds a one-off notification with texts already localised, at the local time `fireDT`; dropped
    /// with one line when no device side is ready. The next cancel removes it; it is not saved.
    static void SchedulePush(const std::string& title, const std::string& descr, engine::DateTime fireDT);

    /// Loads the set, sets the device side up, counts what showed while the game was away and cancels
    /// everything; completes when that is done or `token` is cancelled (the set-up goes on).
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// Plans the week now (what a focus loss does after noting the time).
    void ScheduleWeek();
    /// The reminders that showed while the game was away, as counted at the last start or return.
    int ShowedPushesCount() const { return mShowedPushesCount; }
    /// True once the device side reported it can post.
    bool NotifyCenterInited() const { return mNotifyCenterInited; }
    /// True once the set-up has finished (successfully or not).
    bool InitDone() const { return mInitDone; }
    /// The set in use.
    const PushNotifiesSet& NotifiesSet() const { return mPushNotifiesSet; }
    /// The planned reminders of the last ScheduleWeek, sent or not, in order.
    const std::vector<NotifyToSend>& LastPlan() const { return mLastPlan; }
    /// The body of `entry` as it is sent: localised, "%level%" replaced by the current level.
    static std::string BodyOf(const PushNotify& entry);
    /// The last-unfocused text for a local moment ("2025;5;5;19;3").
    static std::string UnfocusedText(engine::DateTime local);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine InitRoutine();
    engine::Routine WaitRoutine(engine::TaskCompletionSource<void> done);
    void countShowedWhileAway();
    void cancelAll();
    void trySend(const NotifyToSend& n, engine::DateTime now);
    std::vector<NotifyToSend> planFromSaved(engine::DateTime now, bool& fresh) const;
    std::vector<NotifyToSend> freshWeek(engine::DateTime now) const;
    void onCenterReceived(const std::string& title, const std::string& body);

    static inline PushNotifyManager* s_instance = nullptr;

    PushNotifiesSet mPushNotifiesSet;
    services::InterfaceRef<IPushNotifyCenter> curNotifyCenter;
    bool mNotifyCenterInited = false;
    int mShowedPushesCount = 0;
    bool mUnfocusedByAd = false;
    bool mInitStarted = false;
    bool mInitDone = false;
    std::vector<NotifyToSend> mLastPlan;
    engine::CancellationTokenRegistration mInitRegistration;
    engine::EventConnection mCenterReceived;
};

}  // namespace brenlow::push
