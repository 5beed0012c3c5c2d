/*
 * Plays the attribution SDK locally: calls become records handed to mLink, which also passes them
 * to the shared observer. InitSDK judges the credentials, StartSDK sets a timer, and AnswerStart
 * later combines both into one result, releases the waiting events if it is good and tells the
 * listeners. SendEvent needs an earlier InitSDK but not a start.
 */
#include "sdk/appsflyer/DesktopAppsFlyer.h"

#include <algorithm>
#include <utility>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"

namespace sdk {

namespace {

DesktopAppsFlyer::Observer& ObserverSlot() {
    // Never destroyed, so an SDK that lives as long as the process can still reach it.
    static auto* observer = new DesktopAppsFlyer::Observer();
    return *observer;
}

// The form of a developer key: 22 letters and digits.
bool IsDevKey(const std::string& key) {
    // Explicit ASCII ranges keep the check independent of the locale. A key of 21 letters fails,
    // and so does one of 22 characters with a hyphen in it.
    return key.size() == 22 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

constexpr const char* kLog = "[AppsFlyer] ";

}  // namespace

void DesktopAppsFlyer::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopAppsFlyer::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/appsflyer_outbox.jsonl";
}

// An empty path is resolved before BesideOutbox sees it, so the queue file lands in the same
// folder as the outbox in either case.
DesktopAppsFlyer::DesktopAppsFlyer(AppsFlyerSettings settings, std::string outboxPath)
    : mSettings(settings),
      mLink("AppsFlyer", outboxPath.empty() ? DefaultOutboxPath() : outboxPath,
            ServiceLink::BesideOutbox(outboxPath.empty() ? DefaultOutboxPath() : outboxPath, "appsflyer_queue.sqlite"),
            [](const ServiceRecord& record) {
                const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
                if (observer) observer(record);
            }) {}

void DesktopAppsFlyer::SetIsDebug(bool enabled) {
    engine::ParamMap params;
    params.Set("enabled", enabled);
    mLink.Record("set_debug", "set_debug", std::move(params));
}

void DesktopAppsFlyer::InitSDK(const std::string& devKey, const std::string& appId) {
    if (mInitialised) {
        engine::Log::Warning(std::string(kLog) + "InitSDK called again; the first initialisation stays");
        return;
    }
    // Set even when the credentials turn out bad, so a second call with a good key is ignored.
    mInitialised = true;
    mCredentialsValid = IsDevKey(devKey) && !appId.empty();
    // The message names the problem without the value, because the key must not reach a log.
    if (!IsDevKey(devKey)) engine::Log::Error(std::string(kLog) + "the developer key does not have its form; the SDK will not start");
    if (appId.empty()) engine::Log::Error(std::string(kLog) + "no application identifier; the SDK will not start");
    engine::ParamMap params;
    params.Set("conversion_listener", false);
    mLink.Record("init", "init", std::move(params));
}

void DesktopAppsFlyer::StartSDK() {
    if (mStartAsked) {
        engine::Log::Warning(std::string(kLog) + "StartSDK called again; the first start stays");
        return;
    }
    mStartAsked = true;
    if (!mInitialised) engine::Log::Error(std::string(kLog) + "StartSDK before InitSDK; the SDK will not start");
    mLink.Record("start", "start");
    // Capturing this is sound because mTimers is a member: its destructor unhooks it, and the
    // callback never runs after the SDK is gone.
    mTimers.After(mSettings.startDelay, [this] { AnswerStart(); });
}

void DesktopAppsFlyer::AnswerStart() {
    const bool ok = mInitialised && mCredentialsValid;
    // Set before listeners are invoked, so one that asks IsStarted sees the new answer. On failure
    // BeginDelivery is skipped and the listeners still get false.
    mStarted = ok;
    engine::ParamMap params;
    params.Set("ok", ok);
    mLink.Record("started", "started", std::move(params));
    // The events that waited for the start go after its answer, in order.
    if (ok) mLink.BeginDelivery();
    mOnStartResponse.Invoke(ok);
}

void DesktopAppsFlyer::SendEvent(const std::string& name, const EventValues& values) {
    if (!mInitialised) {
        engine::Log::Error(std::string(kLog) + "an in-app event before InitSDK is dropped: " + name);
        return;
    }
    engine::ParamMap params;
    for (const auto& [key, value] : values) params.Set(key, value);
    // Events go through Accept rather than Record because they have to wait for BeginDelivery in
    // AnswerStart.
    mLink.Accept("event", name, std::move(params));
}

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
