/*
 * Queues events and sends them to the SDK from the frame update once the SDK is initialised. The
 * LOG_EVENT methods only build a FacebookEvent for Enqueue, which bounds the queue and enables the
 * component; Update sends what waits and disables the component when nothing is left. Send splits
 * two kinds: a revenue goes to FBAdRevenueMaxEventLogger as a purchase, the others go out as app
 * events with at most one parameter. Events may be queued before Init, but Update asks for the
 * SDK's state only after it.
 */
#include "analytics/adstargeting/FacebookAnalyticsProvider.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "analytics/adstargeting/FBAdRevenueMaxEventLogger.h"
#include "engine/json/ParamMap.h"
#include "engine/log/Log.h"
#include "sdk/facebook/FacebookSdk.h"

namespace brenlow::analytics::adstargeting {

namespace {

// A parameter value as the SDK's parameter map holds it; none for a type it cannot hold.
std::optional<engine::ParamMap::Value> MapValue(const std::any& value) {
    // any_cast matches the exact stored type and converts nothing, so each supported type needs
    // its own line. An int 3 becomes a 64-bit 3, while an unsigned or a short falls through to
    // nullopt.
    if (const auto* v = std::any_cast<int>(&value)) return engine::ParamMap::Value(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<long>(&value)) return engine::ParamMap::Value(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<long long>(&value)) return engine::ParamMap::Value(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<double>(&value)) return engine::ParamMap::Value(*v);
    if (const auto* v = std::any_cast<float>(&value)) return engine::ParamMap::Value(static_cast<double>(*v));
    if (const auto* v = std::any_cast<bool>(&value)) return engine::ParamMap::Value(*v);
    if (const auto* v = std::any_cast<std::string>(&value)) return engine::ParamMap::Value(*v);
    // A null pointer becomes an empty text, since building a std::string from null is undefined.
    if (const auto* v = std::any_cast<const char*>(&value)) return engine::ParamMap::Value(std::string(*v ? *v : ""));
    return std::nullopt;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float: 1
// gives 1 and 0.1 gives 0.1, where std::to_string would give six decimals. The buffer has room for
// the longest such text, so the error code is not checked.
std::string FloatText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace

void FacebookAnalyticsProvider::Awake() {
    // Runs only while events wait.
    SetEnabled(!queueEvents.empty());
}

void FacebookAnalyticsProvider::Init() {
    // Remembered because the SDK may still be starting; Update then repeats the question on each
    // frame it runs.
    mInitCalled = true;
    inited = sdk::FacebookSdk::Current().IsInitialized();
    if (!queueEvents.empty()) SetEnabled(true);
}

void FacebookAnalyticsProvider::Enqueue(FacebookEvent event) {
    // At the limit the oldest event leaves before the new one enters, so the queue stays at
    // MaxQueued.
    if (queueEvents.size() >= MaxQueued) {
        queueEvents.pop_front();
        if (!mWarnedFull) {
            mWarnedFull = true;
            engine::Log::Warning("[facebookAnalytics] " + std::to_string(MaxQueued) +
                                 " events wait for the Facebook SDK; the oldest are dropped");
        }
    }
    queueEvents.push_back(std::move(event));
    // Update switches the component off when the queue runs empty, so a new event has to switch it
    // on again.
    SetEnabled(true);
}

void FacebookAnalyticsProvider::Update() {
    // A true answer is kept, so later frames skip the question.
    if (!inited && mInitCalled) inited = sdk::FacebookSdk::Current().IsInitialized();
    if (!inited) return;
    // An event sent may raise another (through a log listener): it waits for the next frame.
    std::deque<FacebookEvent> sending;
    // The loop walks the local deque, so an Enqueue during Send cannot invalidate it.
    sending.swap(queueEvents);
    for (const FacebookEvent& event : sending) Send(event);
    // The queue is filled here only if a Send raised a new event; the component then stays enabled
    // for the next frame.
    if (queueEvents.empty()) SetEnabled(false);
}

void FacebookAnalyticsProvider::Send(const FacebookEvent& event) {
    if (event.isAdRevenue) {
        FBAdRevenueMaxEventLogger::LogAdRevenueMax(event.adUnitIdentifier, event.networkName, event.revenue, event.location);
        // The revenue logger writes its own log line, so the one below is for app events only.
        return;
    }
    engine::ParamMap parameters;
    // An empty name means the event carries no parameter.
    if (!event.paramName.empty()) {
        if (auto value = MapValue(event.paramValue)) {
            parameters.SetValue(event.paramName, std::move(*value));
        } else {
            engine::Log::Error("[facebookAnalytics] the value of " + event.paramName + " in " + event.eventName +
                               " has a type the SDK cannot take; the event goes without it");
        }
    }
    // Only a sum above 0 is passed on: 1 goes as 1, while 0, a negative number or NaN goes as no
    // sum. The log line still prints the stored number.
    const std::optional<float> valueToSum = event.valueToSum > 0 ? std::optional<float>(event.valueToSum) : std::nullopt;
    sdk::FacebookSdk::Current().LogAppEvent(event.eventName, valueToSum, parameters);
    engine::Log::Info("[facebookAnalytics::EventLogged] eventName: " + event.eventName + "; paramName: " + event.paramName +
                      "; valueToSum:" + FloatText(event.valueToSum));
}

// Even with the SDK ready, these events wait in the queue for the next Update instead of going out
// within the call.
void FacebookAnalyticsProvider::LOG_EVENT_TUTORIAL_END() { Enqueue(FacebookEvent("custom_tutorial_end", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_1() { Enqueue(FacebookEvent("custom_ads_views_count_1", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_5() { Enqueue(FacebookEvent("custom_ads_views_count_5", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_10() { Enqueue(FacebookEvent("custom_ads_views_count_10", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_20() { Enqueue(FacebookEvent("custom_ads_views_count_20", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_40() { Enqueue(FacebookEvent("custom_ads_views_count_40", 1)); }
// The count travels as a parameter under one event name, unlike the milestones, which have a name
// for each count.
void FacebookAnalyticsProvider::LOG_EVENT_ADS_VIEW(int cnt) { Enqueue(FacebookEvent("custom_ad_view", "count", cnt, 0)); }
void FacebookAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_5() { Enqueue(FacebookEvent("custom_level_completed_5", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_10() { Enqueue(FacebookEvent("custom_level_completed_10", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_20() { Enqueue(FacebookEvent("custom_level_completed_20", 1)); }
void FacebookAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_40() { Enqueue(FacebookEvent("custom_level_completed_40", 1)); }

// The manager drops negative and non-finite amounts before it forwards, so the amount is not
// checked again here.
void FacebookAnalyticsProvider::LOG_EVENT_AD_REVENUE(double revenue, const std::string&, const std::string& adUnitIdentifier,
                                                     const std::string& networkName, const std::string& countryCode) {
    // Queued like every other event, so a revenue earned before the SDK is up is not lost.
    Enqueue(FacebookEvent::AdRevenue(revenue, adUnitIdentifier, networkName, countryCode));
}

}  // namespace brenlow::analytics::adstargeting
