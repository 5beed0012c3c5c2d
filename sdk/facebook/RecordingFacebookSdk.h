#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/facebook/IFacebookSdk.h"

namespace sdk {

/// A test double of the social SDK: keeps every call in order and ends the initialisation when the
/// test says (FinishInit), calling the waiting handlers on the calling thread.
class RecordingFacebookSdk : public IFacebookSdk {
public:
    /// One call.
    struct Call {
        std::string Kind;                  ///< "init", "activate_app", "event", "purchase"
        std::string Name;                  ///< the event name
        std::optional<float> Value;        ///< the value to sum, or the purchase amount
        std::string Currency;              ///< the purchase currency
        engine::ParamMap Parameters;       ///< the parameters
    };

    void Init(const std::string& appId, InitCompleteHandler onInitComplete, HideUnityHandler onHideUnity) override {
        mCalls.push_back(Call{"init", appId, {}, {}, {}});
        if (onInitComplete) mWaiting.push_back(std::move(onInitComplete));
        if (onHideUnity) mOnHideUnity = std::move(onHideUnity);
    }
    bool IsInitialized() const override { return mInitialized; }
    void ActivateApp() override { mCalls.push_back(Call{"activate_app", {}, {}, {}, {}}); }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const engine::ParamMap& parameters) override {
        mCalls.push_back(Call{"event", name, valueToSum, {}, parameters});
    }
    void LogPurchase(float amount, const std::string& currency, const engine::ParamMap& parameters) override {
        mCalls.push_back(Call{"purchase", "purchase", amount, currency, parameters});
    }

    /// Ends the running initialisation: initialised or not, then every waiting handler in order.
    void FinishInit(bool initialized) {
        mInitialized = initialized;
        std::vector<InitCompleteHandler> waiting;
        waiting.swap(mWaiting);
        for (const auto& handler : waiting) handler();
    }
    /// Reports the game hidden (false) or shown (true) to the last visibility handler.
    void FireHideUnity(bool isGameShown) {
        if (mOnHideUnity) mOnHideUnity(isGameShown);
    }
    /// Makes the SDK read as initialised (or not) without an initialisation.
    void SetInitialized(bool initialized) { mInitialized = initialized; }
    /// Handlers waiting for the initialisation.
    std::size_t Waiting() const { return mWaiting.size(); }
    /// Every call so far.
    const std::vector<Call>& Calls() const { return mCalls; }
    /// The calls of one kind.
    std::vector<Call> CallsOf(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : mCalls)
            if (c.Kind == kind) out.push_back(c);
        return out;
    }
    /// Forgets the calls.
    void Clear() { mCalls.clear(); }

private:
    std::vector<Call> mCalls;
    std::vector<InitCompleteHandler> mWaiting;
    HideUnityHandler mOnHideUnity;
    bool mInitialized = false;
};

}  // namespace sdk
