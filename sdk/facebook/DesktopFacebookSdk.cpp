/*
 * Imitates a social SDK on the desktop: initialisation and overlay run on mTimers, and calls and
 * events go to mLink. Init queues its handler and starts one attempt at a time; FinishAttempt
 * settles the result, starts delivery on success and answers the queued handlers. ActivateApp,
 * LogAppEvent and LogPurchase ask Refused first, so they record nothing until mInitialized is
 * true. One observer slot is shared by all instances.
 */
#include "sdk/facebook/DesktopFacebookSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"

namespace sdk {

namespace {

DesktopFacebookSdk::Observer& ObserverSlot() {
    // Never destroyed, so an SDK that lives as long as the process can still reach it.
    static auto* observer = new DesktopFacebookSdk::Observer();
    return *observer;
}

// The form of an application id: digits only.
bool IsAppId(const std::string& id) {
    // At most 32 digits: "12345" passes, while an empty id or "fb123" fails.
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr const char* kLog = "[FacebookSdk] ";

}  // namespace

void DesktopFacebookSdk::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopFacebookSdk::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/facebook_outbox.jsonl";
}

double DesktopFacebookSdk::FloatAsDecimal(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // to_chars writes the shortest digits that read back as the same float and adds no terminator,
    // hence the spare byte. For 0.1f the text is "0.1" and the result the double 0.1, where a
    // plain cast gives about 0.1000000015.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

DesktopFacebookSdk::DesktopFacebookSdk(FacebookSettings settings, std::string outboxPath)
    : mSettings(settings),
      mLink("FacebookSdk", outboxPath.empty() ? DefaultOutboxPath() : outboxPath,
            ServiceLink::BesideOutbox(outboxPath.empty() ? DefaultOutboxPath() : outboxPath, "facebook_queue.sqlite"),
            [](const ServiceRecord& record) {
                // The slot is read for each record, so SetObserver also affects instances already
                // built.
                const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
                if (observer) observer(record);
            }) {}

void DesktopFacebookSdk::Init(const std::string& appId, InitCompleteHandler onInitComplete, HideUnityHandler onHideUnity) {
    mLink.Record("init", "init");
    if (onHideUnity) mOnHideUnity = std::move(onHideUnity);
    if (onInitComplete) mWaiting.push_back(std::move(onInitComplete));
    if (mInitialized) {
        // Already up: the handler hears so at the next frame, never inside this call.
        mTimers.After(0, [this] { AnswerWaiting(); });
        return;
    }
    if (mAttemptRunning) return;  // answered with the attempt under way
    mAttemptRunning = true;
    mAppIdValid = IsAppId(appId);
    if (!mAppIdValid) engine::Log::Error(std::string(kLog) + "the application id does not have its form; the SDK cannot initialise");
    // With Never no timer is set and mAttemptRunning stays true, so later Init calls queue their
    // handlers without starting another attempt.
    if (mSettings.start == FacebookSettings::Start::Never) return;
    mTimers.After(mSettings.startDelay, [this] { FinishAttempt(); });
}

void DesktopFacebookSdk::FinishAttempt() {
    mAttemptRunning = false;
    mInitialized = mSettings.start == FacebookSettings::Start::Ok && mAppIdValid;
    engine::ParamMap params;
    params.Set("ok", mInitialized);
    mLink.Record("initialised", "initialised", std::move(params));
    if (mInitialized) {
        mLink.BeginDelivery();
        // Planned once per instance. The second timer is set when the first fires, so overlayAt 5
        // and overlayFor 2 cover the game from about 5 to 7 seconds after the successful start.
        if (mSettings.overlayAt >= 0 && !mOverlayPlanned) {
            mOverlayPlanned = true;
            mTimers.After(mSettings.overlayAt, [this] {
                Cover(true);
                mTimers.After(mSettings.overlayFor, [this] { Cover(false); });
            });
        }
    }
    AnswerWaiting();
}

void DesktopFacebookSdk::AnswerWaiting() {
    std::vector<InitCompleteHandler> waiting;
    // Emptied first, because a handler may call Init and push to mWaiting, which could invalidate
    // the loop. If two timers were set for one frame, the second finds the list empty.
    waiting.swap(mWaiting);
    for (const InitCompleteHandler& handler : waiting) handler();
}

void DesktopFacebookSdk::Cover(bool covering) {
    mCovering = covering;
    engine::ParamMap params;
    params.Set("game_shown", !covering);
    mLink.Record("hide_unity", "hide_unity", std::move(params));
    if (mOnHideUnity) mOnHideUnity(!covering);
}

bool DesktopFacebookSdk::Refused(const char* what, const std::string& name) const {
    if (mInitialized) return false;
    engine::Log::Error(std::string(kLog) + what + " before the SDK was initialised is dropped" + (name.empty() ? "" : ": " + name));
    return true;
}

void DesktopFacebookSdk::ActivateApp() {
    if (Refused("an app activation", "")) return;
    // Goes through Record, so unlike events and purchases an activation is not kept for another
    // try when its write fails.
    mLink.Record("activate_app", "activate_app");
}

void DesktopFacebookSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const engine::ParamMap& parameters) {
    if (Refused("an app event", name)) return;
    engine::ParamMap params = parameters;
    if (valueToSum) params.Set("value_to_sum", FloatAsDecimal(*valueToSum));
    mLink.Accept("event", name, std::move(params));
}

void DesktopFacebookSdk::LogPurchase(float amount, const std::string& currency, const engine::ParamMap& parameters) {
    if (Refused("a purchase", "")) return;
    engine::ParamMap params;
    params.Set("amount", FloatAsDecimal(amount));
    params.Set("currency", currency);
    for (const auto& [key, value] : parameters) params.SetValue(key, value);
    mLink.Accept("purchase", "purchase", std::move(params));
}

// Initialising this constant registers a reset that empties the observer slot.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
