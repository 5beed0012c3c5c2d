#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/json/ParamMap.h"

namespace sdk {

/// The social SDK as the game uses it: initialisation with a completion handler and a visibility
/// handler, app activation, app events with an optional value to sum and parameters, and purchases
/// (which the game uses for ad revenue). Main thread only; the handlers run later, never inside the
/// call that caused them.
class IFacebookSdk {
public:
    /// Runs once the initialisation ended, whichever way (IsInitialized tells how).
    using InitCompleteHandler = std::function<void()>;
    /// Runs when the SDK covers the game with its own interface (false) and when it uncovers it (true).
    using HideUnityHandler = std::function<void(bool isGameShown)>;

    virtual ~IFacebookSdk() = default;
    /// Initialises the SDK for the application `appId` (a build setting: never logged or written).
    virtual void Init(const std::string& appId, InitCompleteHandler onInitComplete, HideUnityHandler onHideUnity) = 0;
    /// True once an initialisation succeeded.
    virtual bool IsInitialized() const = 0;
    /// Tells the service that the application was activated.
    virtual void ActivateApp() = 0;
    /// One app event; `valueToSum` when the event has a value, `parameters` empty for none. Refused
    /// (one error line) before the SDK is initialised.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const engine::ParamMap& parameters) = 0;
    /// One purchase of `amount` in `currency`. Refused (one error line) before the SDK is initialised.
    virtual void LogPurchase(float amount, const std::string& currency, const engine::ParamMap& parameters) = 0;
};

}  // namespace sdk
