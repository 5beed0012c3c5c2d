#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/events/EventSource.h"
#include "engine/json/ParamMap.h"
#include "sdk/delivery/OutboxWriter.h"
#include "sdk/delivery/ReportQueue.h"
#include "sdk/notifications/ILocalNotifications.h"
#include "sdk/notifications/NotificationsSettings.h"

namespace sdk {

/// The local-notification service on the desktop. It keeps what it accepted as a phone does: every
/// pending notification sits in a durable queue in the persistent data folder ("notifications_queue
/// .sqlite") the moment it is posted, so it still shows after the process died and came back. A
/// notification shows once the engine's clock (the simulated one in headless runs) passes its fire
/// time; it is then recorded as "fired" and raised to the game. Every call ("register_channel", "send"
/// with the local and UTC fire time, title and body, "cancel_all") and every "fired" is a line of
/// the outbox file ("notifications_outbox.jsonl") and is handed to the observer.
class DesktopLocalNotifications : public ILocalNotifications {
public:
    /// Sees every call and firing: its name and its values.
    using Observer = std::function<void(const std::string& call, const engine::ParamMap& params)>;

    /// Pending notifications kept at most (the oldest goes first beyond it).
    static constexpr std::size_t MaxPending = 500;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/notifications_outbox.jsonl".
    static std::string DefaultOutboxPath();
    /// "<outbox folder>/notifications_queue.sqlite".
    static std::string QueuePathFor(const std::string& outboxPath);

    /// A service with `settings`, writing to `outboxPath` (empty: the default) and keeping its pending
    /// notifications in `queuePath` (empty: beside the outbox); notifications an earlier process left
    /// pending are pending again. Hooks its clock check into the frame loop.
    explicit DesktopLocalNotifications(NotificationsSettings settings = NotificationsSettings(), std::string outboxPath = {},
                                       std::string queuePath = {});
    ~DesktopLocalNotifications() override;
    DesktopLocalNotifications(const DesktopLocalNotifications&) = delete;
    DesktopLocalNotifications& operator=(const DesktopLocalNotifications&) = delete;

    bool RegisterChannel(const NotificationChannel& channel) override;
    std::int64_t Send(const LocalNotification& notification) override;
    void CancelAll() override;
    std::optional<std::string> OpenedIntent() const override { return std::nullopt; }
    engine::Event<const LocalNotification&>& OnNotificationReceivedEvent() override { return mReceived; }

    /// Shows every pending notification whose fire time the clock has passed (the frame hook calls this).
    void Update();

    /// Notifications waiting for their time.
    std::size_t PendingCount() const { return mPending.size(); }
    /// Notifications shown since the last CancelAll.
    std::size_t ShownCount() const { return mShown; }
    /// True while pending notifications are kept durably.
    bool IsDurable() const { return mQueue.IsOpen(); }
    /// The outbox file.
    const std::string& OutboxPath() const { return mOutbox.Path(); }

private:
    struct Pending {
        std::int64_t id = 0;
        std::int64_t seq = 0;        // its number in the durable queue (0: in memory only)
        std::int64_t fireUtc = 0;    // ticks
        LocalNotification notification;
    };

    static void FrameHook(void* self);
    static std::string ToStored(const Pending& p);
    static std::optional<Pending> FromStored(const std::string& body);
    void LoadLeftovers(const std::vector<ReportQueue::Report>& left);
    void Record(const char* call, const engine::ParamMap& params);
    static void Describe(engine::ParamMap& params, const Pending& p);
    void RecomputeNextDue();

    NotificationsSettings mSettings;
    OutboxWriter mOutbox;
    ReportQueue mQueue;
    std::set<std::string> mChannels;
    std::vector<Pending> mPending;   // in posting order
    std::int64_t mNextDue = 0;       // earliest pending fire time (UTC ticks); 0 with none pending
    std::int64_t mLastId = 0;
    std::size_t mShown = 0;
    engine::EventSource<const LocalNotification&> mReceived;
};

}  // namespace sdk
