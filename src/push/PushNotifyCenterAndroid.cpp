/*
 * Turns the manager's reminder requests into calls on the platform's notification service. Init
 * must run before anything is sent, because it registers the channel that SendNotify names; its
 * answer tells the caller whether posting is possible. Notifications arriving at runtime come back
 * through onReceived, which passes them on as an event.
 */
#include "push/PushNotifyCenterAndroid.h"

#include "engine/log/Log.h"
#include "sdk/notifications/LocalNotifications.h"

namespace brenlow::push {

namespace {
constexpr int kImportanceHigh = 4;
}

void PushNotifyCenterAndroid::Init(std::function<void(bool)> complete) {
    sdk::ILocalNotifications& service = sdk::LocalNotifications::Current();
    // Connected before the channel is registered; the connection is kept in a member.
    mReceived = service.OnNotificationReceivedEvent().Connect(this, &PushNotifyCenterAndroid::onReceived);
    const bool registered =
        service.RegisterChannel({CHANNEL_ID, "Brenlow Channel 0", "Generic notifications", kImportanceHigh});
    if (!registered) engine::Log::Warning("[PushNotifyCenterAndroid] the notification channel was refused; no reminders");
    // The answer is given on refusal too: the manager's InitRoutine waits for it and would
    // otherwise never finish.
    if (complete) complete(registered);
}

void PushNotifyCenterAndroid::onReceived(const sdk::LocalNotification& notification) {
    engine::Log::Info("[PushNotifyCenterAndroid runtime] Notification received : " + notification.intentData +
                      "\n\n Notification received: \n .Title: " + notification.title + "\n .Body: " + notification.text +
                      "\n .Channel: " + notification.channel);
    OnNotificationReceivedEvent.Invoke(notification.title, notification.text);
}

void PushNotifyCenterAndroid::SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                                         engine::DateTime fireTime) {
    sdk::LocalNotification n;
    n.channel = CHANNEL_ID;
    n.title = title;
    n.text = descr;
    n.smallIcon = SMALL_ICON;
    n.largeIcon = LARGE_ICON;
    n.intentData = id;
    n.fireTime = fireTime.WithKind(engine::DateTimeKind::Local);
    sdk::LocalNotifications::Current().Send(n);
}

// Takes one-off reminders as well as the week's, since both go out through the same service.
void PushNotifyCenterAndroid::CancelAllNotify() { sdk::LocalNotifications::Current().CancelAll(); }

void PushNotifyCenterAndroid::ScheduleTest() {
    // One reading of the clock serves all three, so they fire 1, 2 and 3 minutes from the same
    // moment.
    const engine::DateTime now = engine::DateTime::Now();
    for (int i = 0; i < 3; ++i) {
        const std::string text = "test_" + std::to_string(i);
        SendNotify(text, text, std::to_string(i), now.AddMinutes(i + 1));
    }
}

std::optional<std::string> PushNotifyCenterAndroid::GetOpenedPushData() const {
    return sdk::LocalNotifications::Current().OpenedIntent();
}

}  // namespace brenlow::push
