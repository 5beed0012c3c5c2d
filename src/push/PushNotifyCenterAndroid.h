#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "push/IPushNotifyCenter.h"
#include "sdk/notifications/LocalNotification.h"

namespace brenlow::push {

/// The device side of the reminders over the platform's local-notification service: one channel
/// ("brenlow_channel_0", importance high), notifications with the game's two icons, and a log line
/// for each notification that shows while the game runs.
class PushNotifyCenterAndroid : public engine::Behaviour, public IPushNotifyCenter {
public:
    /// The channel every notification goes on.
    static constexpr const char* CHANNEL_ID = "brenlow_channel_0";
    /// Icon beside the text.
    static constexpr const char* LARGE_ICON = "icon_0";
    /// Icon in the status bar.
    static constexpr const char* SMALL_ICON = "icon_1";

    /// Raised with the title and body of each notification that shows while the game runs.
    engine::OwnedEvent<PushNotifyCenterAndroid, const std::string&, const std::string&> OnNotificationReceivedEvent;

    void Init(std::function<void(bool)> complete) override;
    void ScheduleTest() override;
    void SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                    engine::DateTime fireTime) override;
    void CancelAllNotify() override;
    /// The intent data of the notification that opened the game, or none.
    std::optional<std::string> GetOpenedPushData() const;

private:
    void onReceived(const sdk::LocalNotification& notification);

    engine::EventConnection mReceived;
};

}  // namespace brenlow::push
