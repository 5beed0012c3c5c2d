#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/delivery/DueCallbacks.h"
#include "sdk/delivery/ServiceLink.h"
#include "sdk/facebook/FacebookSettings.h"
#include "sdk/facebook/IFacebookSdk.h"

namespace sdk {

/// The social SDK on the desktop. An initialisation ends after the settings' delay, successfully
/// when the settings say so and the application id has its form (digits), as a failure, or never;
/// every caller of Init during one attempt is answered when it ends, a caller after a success at the
/// next frame, and a caller after a failure starts a new attempt. After a successful start the SDK
/// may cover the game with its own interface for a while (the visibility handler hears of it). App
/// events and purchases are refused before the SDK is initialised; once accepted they are kept
/// durably and sent. Every call and callback ("init", "initialised" {ok}, "activate_app", "event"
/// with its parameters and "value_to_sum", "purchase" {amount, currency, …}, "hide_unity"
/// {game_shown}) is a line of "facebook_outbox.jsonl" in the data folder and a call of the observer;
/// the application id is never among them. Amounts and values to sum are 32-bit floats and are
/// written as the shortest decimal that reads back as the same float (0.01, not 0.009999999776).
class DesktopFacebookSdk : public IFacebookSdk {
public:
    /// Sees every record as it is written.
    using Observer = std::function<void(const ServiceRecord& record)>;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/facebook_outbox.jsonl".
    static std::string DefaultOutboxPath();
    /// The shortest decimal that reads back as `value` (as the service receives a float).
    static double FloatAsDecimal(float value);

    /// An SDK with `settings`, writing to `outboxPath` (empty: the default path) and keeping its
    /// reports in "facebook_queue.sqlite" beside it.
    explicit DesktopFacebookSdk(FacebookSettings settings = FacebookSettings::Current(), std::string outboxPath = {});
    DesktopFacebookSdk(const DesktopFacebookSdk&) = delete;
    DesktopFacebookSdk& operator=(const DesktopFacebookSdk&) = delete;

    void Init(const std::string& appId, InitCompleteHandler onInitComplete, HideUnityHandler onHideUnity) override;
    bool IsInitialized() const override { return mInitialized; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const engine::ParamMap& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const engine::ParamMap& parameters) override;

    /// Replaces the clock of the delays (null: real time since start-up).
    void SetTimeSource(DueCallbacks::TimeSource source) { mTimers.SetTimeSource(std::move(source)); }
    /// True while the SDK's own interface covers the game.
    bool Covering() const { return mCovering; }
    /// True while events are kept durably.
    bool IsDurable() const { return mLink.IsDurable(); }
    /// The outbox file.
    const std::string& OutboxPath() const { return mLink.OutboxPath(); }

private:
    void FinishAttempt();
    void AnswerWaiting();
    void Cover(bool covering);
    bool Refused(const char* what, const std::string& name) const;

    FacebookSettings mSettings;
    DueCallbacks mTimers;
    ServiceLink mLink;
    bool mAppIdValid = false;
    bool mAttemptRunning = false;
    bool mInitialized = false;
    bool mOverlayPlanned = false;
    bool mCovering = false;
    std::vector<InitCompleteHandler> mWaiting;
    HideUnityHandler mOnHideUnity;
};

}  // namespace sdk
