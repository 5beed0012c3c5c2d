#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"

#include "engine/core/GameObject.h"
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
    if (instance == this) instance = nullptr;
}

void AdsTargetingAnalyticsManager::AddProvider(IAnlyticsProvider* provider) {
    if (!provider) return;
    Entry entry;
    entry.provider = provider;
    if (auto* object = dynamic_cast<engine::Object*>(provider)) {
        entry.object = object->Id();
        entry.isObject = true;
    }
    providersList.push_back(entry);
}

template <class F>
void AdsTargetingAnalyticsManager::ForEach(F&& call) {
    if (!instance) return;
    // A provider may add another while it is called: the new one hears from the next event on.
    const std::vector<Entry> providers = instance->providersList;
    for (const Entry& entry : providers) {
        if (entry.isObject && !engine::Object::IsAlive(entry.object)) continue;
        call(*entry.provider);
    }
}

void AdsTargetingAnalyticsManager::LOG_EVENT_TUTORIAL_END() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_TUTORIAL_END(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_1() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_1(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_5(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_10(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_20(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_40() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_40(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(int cnt) {
    ForEach([cnt](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEW(cnt); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_5() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_5(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_10() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_10(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_20() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_20(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_40() {
    ForEach([](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_40(); });
}
void AdsTargetingAnalyticsManager::LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode,
                                                        const std::string& adUnitIdentifier,
                                                        const std::string& networkName,
                                                        const std::string& countryCode) {
    ForEach([&](IAnlyticsProvider& p) {
        p.LOG_EVENT_AD_REVENUE(revenue, currencyCode, adUnitIdentifier, networkName, countryCode);
    });
}

}  // namespace brenlow::analytics::adstargeting
