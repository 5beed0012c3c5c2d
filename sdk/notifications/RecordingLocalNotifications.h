#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventSource.h"
#include "sdk/notifications/ILocalNotifications.h"

namespace sdk {

/// A test double: keeps every call in order, answers as set, and shows a notification on demand.
class RecordingLocalNotifications : public ILocalNotifications {
public:
    /// One call, in the order made.
    struct Call {
        std::string name;                ///< "register_channel", "send" or "cancel_all"
        NotificationChannel channel;     ///< for register_channel
        LocalNotification notification;  ///< for send
    };

    bool Allowed = true;                 ///< answered by RegisterChannel; false also refuses Send
    std::optional<std::string> Opened;   ///< answered by OpenedIntent
    std::vector<Call> Calls;             ///< every call

    bool RegisterChannel(const NotificationChannel& channel) override {
        Call& call = Calls.emplace_back();
        call.name = "register_channel";
        call.channel = channel;
        return Allowed;
    }
    std::int64_t Send(const LocalNotification& notification) override {
        Call& call = Calls.emplace_back();
        call.name = "send";
        call.notification = notification;
        return Allowed ? static_cast<std::int64_t>(Calls.size()) : 0;
    }
    void CancelAll() override { Calls.emplace_back().name = "cancel_all"; }
    std::optional<std::string> OpenedIntent() const override { return Opened; }
    engine::Event<const LocalNotification&>& OnNotificationReceivedEvent() override { return mReceived; }

    /// Shows `notification` as if it had fired while the application runs.
    void Receive(const LocalNotification& notification) { mReceived.Invoke(notification); }
    /// The notifications sent since the last cancel_all, in order.
    std::vector<LocalNotification> SentSinceCancel() const {
        std::vector<LocalNotification> out;
        for (const Call& c : Calls) {
            if (c.name == "cancel_all") out.clear();
            if (c.name == "send") out.push_back(c.notification);
        }
        return out;
    }
    /// The names of the calls, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : Calls) out.push_back(c.name);
        return out;
    }

private:
    engine::EventSource<const LocalNotification&> mReceived;
};

}  // namespace sdk
