#pragma once

#include <functional>
#include <string>

#include "engine/events/EventSource.h"
#include "sdk/appsflyer/AppsFlyerSettings.h"
#include "sdk/appsflyer/IAppsFlyer.h"
#include "sdk/delivery/DueCallbacks.h"
#include "sdk/delivery/ServiceLink.h"

namespace sdk {

/// The attribution SDK on the desktop. The start is answered after the settings' delay: it starts
/// when it was initialised with a developer key of the right form (22 letters and digits) and an
/// application identifier. In-app events before the start are kept and go once it has started, in
/// order; every event is kept durably from the moment it is accepted (a process that dies before the
/// start leaves them for the next one). Every call and callback ("set_debug", "init", "start",
/// "started" {ok}, "event" with the event's values) is a line of "appsflyer_outbox.jsonl" in the data
/// folder and a call of the observer; the key and the identifier are never among them.
class DesktopAppsFlyer : public IAppsFlyer {
public:
    /// Sees every record as it is written.
    using Observer = std::function<void(const ServiceRecord& record)>;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/appsflyer_outbox.jsonl".
    static std::string DefaultOutboxPath();

    /// An SDK with `settings`, writing to `outboxPath` (empty: the default path) and keeping its
    /// events in "appsflyer_queue.sqlite" beside it.
    explicit DesktopAppsFlyer(AppsFlyerSettings settings = AppsFlyerSettings::Current(), std::string outboxPath = {});
    DesktopAppsFlyer(const DesktopAppsFlyer&) = delete;
    DesktopAppsFlyer& operator=(const DesktopAppsFlyer&) = delete;

    void SetIsDebug(bool enabled) override;
    void InitSDK(const std::string& devKey, const std::string& appId) override;
    void StartSDK() override;
    bool IsStarted() const override { return mStarted; }
    engine::Event<bool>& OnStartResponseEvent() override { return mOnStartResponse; }
    void SendEvent(const std::string& name, const EventValues& values) override;

    /// Replaces the clock of the start delay (null: real time since start-up).
    void SetTimeSource(DueCallbacks::TimeSource source) { mTimers.SetTimeSource(std::move(source)); }
    /// Events accepted and not yet sent.
    std::size_t HeldEvents() const { return mLink.HeldCount(); }
    /// True while events are kept durably.
    bool IsDurable() const { return mLink.IsDurable(); }
    /// The outbox file.
    const std::string& OutboxPath() const { return mLink.OutboxPath(); }

private:
    void AnswerStart();

    AppsFlyerSettings mSettings;
    DueCallbacks mTimers;
    ServiceLink mLink;
    bool mInitialised = false;
    bool mCredentialsValid = false;
    bool mStartAsked = false;
    bool mStarted = false;
    engine::EventSource<bool> mOnStartResponse;
};

}  // namespace sdk
