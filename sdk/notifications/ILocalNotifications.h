#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "sdk/notifications/LocalNotification.h"
#include "sdk/notifications/NotificationChannel.h"

namespace sdk {

/// The platform's local-notification service: channels, notifications posted for a local time,
/// cancelling every one of them, the notification that opened the application, and an event for
/// notifications that show while the application runs.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    /// Registers (or updates) a channel; false when the player does not allow notifications.
    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    /// Posts a notification for its fire time; its id (above 0), or 0 when it is refused (no such
    /// channel, or notifications not allowed).
    virtual std::int64_t Send(const LocalNotification& notification) = 0;
    /// Cancels every notification of the application, pending and shown.
    virtual void CancelAll() = 0;
    /// The intent data of the notification the player opened the application with, if any.
    virtual std::optional<std::string> OpenedIntent() const = 0;
    /// Raised with each notification that shows while the application runs.
    virtual engine::Event<const LocalNotification&>& OnNotificationReceivedEvent() = 0;
};

}  // namespace sdk
