/*
 * Fans each class-wide event out to a list of providers and bridges the time before the created
 * ones exist. A LOG_EVENT method packs its call and arguments into a function, and Forward runs it
 * on the providers of the registered manager. Until CreateProviders begins, Forward also keeps the
 * call, and the created providers receive the kept ones before their Init. Providers added through
 * AddProvider before that hear events directly and are not given the kept ones again.
 */
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"

#include <cmath>
#include <utility>

#include "analytics/adstargeting/FacebookAnalyticsProvider.h"
#include "analytics/adstargeting/FirebaseAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace brenlow::analytics::adstargeting {

void AdsTargetingAnalyticsManager::Awake() {
    if (instance && instance != this) {
        engine::Log::Warning("[AdsTargetingAnalyticsManager] a second manager removes itself");
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void AdsTargetingAnalyticsManager::OnDestroy() {
    // A duplicate's end must not unregister the first manager.
    if (instance == this) instance = nullptr;
}

void AdsTargetingAnalyticsManager::AddProvider(IAnlyticsProvider* provider) {
    if (!provider) return;
    Entry entry;
    entry.provider = provider;
    // The pointer alone cannot tell whether its object still lives, so the id is stored for
    // Forward to check. A provider that is not an engine object gets no such check and has to
    // outlive the manager's calls to it.
    if (auto* object = dynamic_cast<engine::Object*>(provider)) {
        entry.object = object->Id();
        entry.isObject = true;
    }
    providersList.push_back(entry);
}

engine::Task<void> AdsTargetingAnalyticsManager::InitService(engine::CancellationToken) {
    // A duplicate is not the registered instance, so it creates no second pair of providers and
    // still completes its turn.
    if (instance == this && !mProvidersCreated) CreateProviders();
    return engine::Task<void>::FromResult();
}

void AdsTargetingAnalyticsManager::CreateProviders() {
    // Raised first: from here on Forward keeps no further events, and a second InitService creates
    // nothing.
    mProvidersCreated = true;
    // Marks where the created providers begin. With one provider added earlier, first is 1 and the
    // loops below cover indexes 1 and 2; index 0 heard the early events when they were raised.
    const std::size_t first = providersList.size();
    engine::GameObject* facebook = engine::GameObject::Create("FacebookAnalyticsProvider", GetTransform());
    AddProvider(facebook->AddComponent<FacebookAnalyticsProvider>());
    engine::GameObject* firebase = engine::GameObject::Create("FirebaseAnalyticsProvider", GetTransform());
    AddProvider(firebase->AddComponent<FirebaseAnalyticsManager>());
    // What was raised before the providers existed goes to them first, in order.
    std::vector<Call> early;
    early.swap(mEarlyEvents);
    // Provider by provider: the first receives the whole list before the second receives anything.
    // An index stays usable if a call appends to providersList, where an iterator could become
    // invalid.
    for (std::size_t i = first; i < providersList.size(); ++i)
        for (const Call& call : early) call(*providersList[i].provider);
    // Init follows the kept events, so a provider has to accept events before it;
    // FacebookAnalyticsProvider queues them.
    for (std::size_t i = first; i < providersList.size(); ++i) providersList[i].provider->Init();
}

void AdsTargetingAnalyticsManager::Forward(Call call) {
    AdsTargetingAnalyticsManager* manager = instance;
    if (!manager) return;
    // A provider may add another while it is called: the new one hears from the next event on.
    const std::vector<Entry> providers = manager->providersList;
    for (const Entry& entry : providers) {
        // Checked just before each call, so a provider destroyed by an earlier one in this same
        // loop is skipped too.
        if (entry.isObject && !engine::Object::IsAlive(entry.object)) continue;
        call(*entry.provider);
    }
    if (manager->mProvidersCreated || !engine::Object::IsAlive(manager->Id())) return;
    // With 256 events kept, the 257th pushes out the first: the count stays at 256 and the newest
    // survive.
    if (manager->mEarlyEvents.size() >= MaxEarlyEvents) {
        manager->mEarlyEvents.erase(manager->mEarlyEvents.begin());
        // One warning per manager, although each further event drops another.
        if (!manager->mWarnedEarly) {
            manager->mWarnedEarly = true;
            engine::Log::Warning("[AdsTargetingAnalyticsManager] " + std::to_string(MaxEarlyEvents) +
                                 " events wait for the providers; the oldest are dropped");
        }
    }
    manager->mEarlyEvents.push_back(std::move(call));
}

void AdsTargetingAnalyticsManager::LOG_EVENT_TUTORIAL_END() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_TUTORIAL_END(); });
}
// Nothing is counted or remembered here: the caller decides when a milestone is reached, and
// calling twice forwards the event twice.
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_1() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_1(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_5(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_10(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_20(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_40() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_40(); });
}
// The count is captured by value, since a kept call runs after this method has returned.
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(int cnt) {
    Forward([cnt](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEW(cnt); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_5() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_5(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_10() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_10(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_20() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_20(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_40() {
    Forward([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_40(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode,
                                                        const std::string& adUnitIdentifier,
                                                        const std::string& networkName,
                                                        const std::string& countryCode) {
    // NaN and both infinities fail the first test, -0.01 fails the second, and 0 passes. Checking
    // before Forward means a dropped value is neither kept nor seen by a provider.
    if (!std::isfinite(revenue) || revenue < 0) {
        // The value is not a revenue (a negative amount would take money off the network's account).
        engine::Log::Error("[AdsTargetingAnalyticsManager] ad revenue " +
                           (std::isfinite(revenue) ? engine::JsonRecord::Dump(revenue) : std::string("that is not a number")) +
                           " from " + networkName + " is dropped");
        return;
    }
    // The capture copies the strings, because the callers' references may be gone when a kept call
    // runs.
    Forward([=](IAnlyticsProvider& p) { p.LOG_EVENT_AD_REVENUE(revenue, currencyCode, adUnitIdentifier, networkName, countryCode); });
}

}  // namespace brenlow::analytics::adstargeting
