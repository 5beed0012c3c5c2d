#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/delivery/DueCallbacks.h"
#include "sdk/delivery/ServiceLink.h"
#include "sdk/firebase/FirebaseSettings.h"
#include "sdk/firebase/IFirebase.h"

namespace sdk {

/// The remote-analytics SDK on the desktop. The dependency check ends after the settings' delay with
/// Available when the settings call the device usable, else UnavailableMissing; callers during the
/// check are answered when it ends, later callers at the next frame. Nothing works without a usable
/// device (the first refused call says so in one line). Analytics collection starts switched off, as
/// this game's package ships it; events logged while it is off are dropped, as the real SDK does.
/// Accepted events are kept durably and sent. Every call and callback ("check_dependencies",
/// "dependencies" {status}, "set_collection" {enabled}, "event" with its parameters) is a line of
/// "firebase_outbox.jsonl" in the data folder and a call of the observer. The ad unit an event names
/// (the standard "ad_unit_name" parameter, an identifier of the build) is written as "(not written)".
class DesktopFirebase : public IFirebase {
public:
    /// Sees every record as it is written.
    using Observer = std::function<void(const ServiceRecord& record)>;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/firebase_outbox.jsonl".
    static std::string DefaultOutboxPath();

    /// An SDK with `settings`, writing to `outboxPath` (empty: the default path) and keeping its
    /// events in "firebase_queue.sqlite" beside it.
    explicit DesktopFirebase(FirebaseSettings settings = FirebaseSettings::Current(), std::string outboxPath = {});
    DesktopFirebase(const DesktopFirebase&) = delete;
    DesktopFirebase& operator=(const DesktopFirebase&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {}) override;

    /// Replaces the clock of the check (null: real time since start-up).
    void SetTimeSource(DueCallbacks::TimeSource source) { mTimers.SetTimeSource(std::move(source)); }
    /// True while analytics collection is on.
    bool CollectionEnabled() const { return mCollection; }
    /// Events dropped (collection off, or the SDK not usable).
    std::int64_t DroppedEvents() const { return mDropped; }
    /// True while events are kept durably.
    bool IsDurable() const { return mLink.IsDurable(); }
    /// The outbox file.
    const std::string& OutboxPath() const { return mLink.OutboxPath(); }

private:
    void FinishCheck();
    void AnswerWaiting();
    bool Usable(const char* what);

    FirebaseSettings mSettings;
    DueCallbacks mTimers;
    ServiceLink mLink;
    bool mChecking = false;
    std::optional<DependencyStatus> mStatus;
    bool mCollection = false;
    bool mWarnedUnusable = false;
    std::int64_t mDropped = 0;
    std::vector<std::function<void(DependencyStatus)>> mWaiting;
};

}  // namespace sdk
