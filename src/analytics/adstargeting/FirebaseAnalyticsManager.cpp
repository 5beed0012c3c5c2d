/*
 * Turns each LOG_EVENT call into a FirebaseEvent, holds it in one queue shared by the process and
 * sends it from the frame loop. Enqueue fills the queue, Init's answer decides whether it is
 * drained or dropped, and Update pops the events one by one for Send. The queue and its warning
 * flag sit behind a mutex, while readiness is kept in each provider. Update is switched off while
 * there is nothing to do, so whatever makes sending possible, a new event or Firebase becoming
 * ready, has to switch it on again.
 */
#include "analytics/adstargeting/FirebaseAnalyticsManager.h"

#include <charconv>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "sdk/firebase/Firebase.h"
#include "sdk/firebase/FirebaseAnalyticsNames.h"
#include "services/FirebaseInitializer.h"

namespace brenlow::analytics::adstargeting {

namespace {

// The queue every Firebase provider of the run shares.
struct SharedQueue {
    std::mutex mutex;
    std::deque<FirebaseEvent> events;
    bool warnedFull = false;
};

// Built at the first call, which C++ makes thread-safe, so a caller finds it ready whatever the
// order of static initialisation.
SharedQueue& Queue() {
    static SharedQueue queue;
    return queue;
}

// Moves the oldest event out under the lock and returns it by value, so Send runs with the mutex
// free. Were it held, an event raised during the SDK call would lock the same non-recursive mutex
// again in Enqueue.
std::optional<FirebaseEvent> PopFront() {
    SharedQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    if (q.events.empty()) return std::nullopt;
    FirebaseEvent event = std::move(q.events.front());
    q.events.pop_front();
    return event;
}

// A parameter value the SDK takes (double, 32- or 64-bit integer, text); none for any other type.
std::optional<sdk::FirebaseParameter::ValueType> TypedValue(const std::any& value) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches the
    // exact type, so a float or a const char* falls through to nullopt.
    if (const auto* v = std::any_cast<double>(&value)) return sdk::FirebaseParameter::ValueType(*v);
    if (const auto* v = std::any_cast<std::int32_t>(&value)) return sdk::FirebaseParameter::ValueType(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return sdk::FirebaseParameter::ValueType(*v);
    // std::int64_t is long on some platforms and long long on others, so both are tried.
    if (const auto* v = std::any_cast<long long>(&value)) return sdk::FirebaseParameter::ValueType(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<std::string>(&value)) return sdk::FirebaseParameter::ValueType(*v);
    return std::nullopt;
}

std::string ValueText(const sdk::FirebaseParameter::ValueType& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    return engine::JsonRecord::Dump(std::get<double>(value));
}

}  // namespace

// A snapshot: other threads may add or clear events once the lock is released, which is why Update
// still checks each pop.
std::size_t FirebaseAnalyticsManager::QueuedEvents() {
    SharedQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    return q.events.size();
}

// Resets warnedFull too, so an overflow after a clear is reported again; between clears it is
// reported once.
void FirebaseAnalyticsManager::ClearQueue() {
    SharedQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    q.events.clear();
    q.warnedFull = false;
}

void FirebaseAnalyticsManager::Awake() {
    // Runs only while the SDK is ready and events wait.
    SetEnabled(false);
}

void FirebaseAnalyticsManager::Init() {
    // The answer may come after this provider is gone, so the callback holds a Ref and checks it
    // instead of using `this`.
    engine::Ref<FirebaseAnalyticsManager> self(this);
    services::FirebaseInitializer::CheckCanUseFirebase([self](bool canUse) {
        FirebaseAnalyticsManager* provider = self.Get();
        if (!provider) return;
        if (!canUse) {
            // Set before clearing, so Enqueue on this provider refuses new events from here on.
            // The count is read before ClearQueue, or the warning would report 0.
            provider->mUnusable = true;
            const std::size_t dropped = QueuedEvents();
            ClearQueue();
            engine::Log::Warning("[FirebaseAnalyticsManager] Firebase cannot be used; " + std::to_string(dropped) +
                                 " waiting events are dropped and later ones are not kept");
            return;
        }
        sdk::Firebase::Current().SetAnalyticsCollectionEnabled(true);
        provider->isInited = true;
        // Events raised earlier could not enable Update, because Enqueue does so only when
        // isInited is set. Without this line they would wait until another event came.
        if (QueuedEvents() > 0) provider->SetEnabled(true);
    });
}

void FirebaseAnalyticsManager::Enqueue(FirebaseEvent event) {
    if (mUnusable) return;
    {
        SharedQueue& q = Queue();
        std::lock_guard lock(q.mutex);
        // Room is made before the push, so the size never passes MaxQueued: with 1000 waiting, the
        // front one goes and the new one makes 1000 again.
        if (q.events.size() >= MaxQueued) {
            q.events.pop_front();
            if (!q.warnedFull) {
                q.warnedFull = true;
                engine::Log::Warning("[FirebaseAnalyticsManager] " + std::to_string(MaxQueued) +
                                     " events wait for Firebase; the oldest are dropped");
            }
        }
        q.events.push_back(std::move(event));
    }
    // Done after the lock's scope has ended. Before Init succeeds the event is only stored.
    if (isInited) SetEnabled(true);
}

void FirebaseAnalyticsManager::Update() {
    if (isInited) {
        // What is in the queue now; an event raised while sending waits for the next frame.
        for (std::size_t n = QueuedEvents(); n > 0; --n) {
            std::optional<FirebaseEvent> event = PopFront();
            if (!event) break;
            Send(*event);
        }
    }
    // The queue is counted again after sending, so an event raised during the loop keeps Update on
    // for the next frame.
    if (!isInited || QueuedEvents() == 0) SetEnabled(false);
}

// Picks the form by what the event carries: the list first, then no parameter, then the single
// one. An event with a list never reaches the paramName checks.
void FirebaseAnalyticsManager::Send(const FirebaseEvent& event) {
    sdk::IFirebase& firebase = sdk::Firebase::Current();
    if (event.parameters) {
        firebase.LogEvent(event.eventName, *event.parameters);
        engine::Log::Info("[FirebaseAnalyticsManager::EventLogged] eventName: " + event.eventName);
        return;
    }
    if (event.paramName.empty()) {
        firebase.LogEvent(event.eventName);
        engine::Log::Info("[FirebaseAnalyticsManager::EventLogged] eventName: " + event.eventName);
        return;
    }
    if (!event.paramValue.has_value()) return;  // a parameter without a value: the event is skipped
    const std::optional<sdk::FirebaseParameter::ValueType> value = TypedValue(event.paramValue);
    if (!value) {
        engine::Log::Error("[FirebaseAnalyticsManager] the value of " + event.paramName + " in " + event.eventName +
                           " has a type Firebase cannot take; the event is skipped");
        return;
    }
    firebase.LogEvent(event.eventName, {sdk::FirebaseParameter{event.paramName, *value}});
    engine::Log::Info("[FirebaseAnalyticsManager::EventLogged] eventName: " + event.eventName + "; paramName: " +
                      event.paramName + "; paramValue:" + ValueText(*value));
}

void FirebaseAnalyticsManager::LOG_EVENT_TUTORIAL_END() { Enqueue(FirebaseEvent("custom_tutorial_end")); }
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_1() { Enqueue(FirebaseEvent("custom_ads_views_count_1")); }
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5() { Enqueue(FirebaseEvent("custom_ads_views_count_5")); }
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10() { Enqueue(FirebaseEvent("custom_ads_views_count_10")); }
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20() { Enqueue(FirebaseEvent("custom_ads_views_count_20")); }
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_40() { Enqueue(FirebaseEvent("custom_ads_views_count_40")); }
// The cast fixes the type held in std::any to one TypedValue knows. A cnt of 7 is stored as a
// 32-bit 7, sent as a 64-bit 7 and logged as "paramValue:7".
void FirebaseAnalyticsManager::LOG_EVENT_ADS_VIEW(int cnt) {
    Enqueue(FirebaseEvent("custom_ad_view", "count", static_cast<std::int32_t>(cnt)));
}
void FirebaseAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_5() { Enqueue(FirebaseEvent("custom_level_completed_5")); }
void FirebaseAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_10() { Enqueue(FirebaseEvent("custom_level_completed_10")); }
void FirebaseAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_20() { Enqueue(FirebaseEvent("custom_level_completed_20")); }
void FirebaseAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_40() { Enqueue(FirebaseEvent("custom_level_completed_40")); }

void FirebaseAnalyticsManager::LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode,
                                                    const std::string&, const std::string&,
                                                    const std::string& countryCode) {
    // Queued like every other event: a revenue earned before Firebase is ready is sent once it is.
    // The ad unit id is a setting of the build and leaves the game nowhere: the event goes without it.
    using Names = sdk::FirebaseAnalyticsNames;
    // The list constructor fills `parameters`, so Send takes its first branch and logs the event
    // name without the amounts. The network name is left out as well.
    Enqueue(FirebaseEvent(std::string(Names::EventPurchase),
                          std::vector<sdk::FirebaseParameter>{
                              {std::string(Names::ParameterValue), revenue},
                              {std::string(Names::ParameterCurrency), currencyCode},
                              {std::string(Names::ParameterLocation), countryCode},
                          }));
}

// Registered during static initialisation, so the engine's reset also empties the queue, which
// outlives each provider.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&FirebaseAnalyticsManager::ClearQueue);

}  // namespace brenlow::analytics::adstargeting
