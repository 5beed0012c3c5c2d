#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analytics/adstargeting/IAnlyticsProvider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectId.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::analytics::adstargeting {

/// The single entry point of the ad-targeting events: each class-wide LOG_EVENT_… forwards to every
/// provider of the registered manager, in list order, and does nothing while no manager is registered.
/// The ad manager sends the per-view and milestone events here, the mediation provider the revenue.
/// At its turn in the ordered start the manager creates its two providers (Facebook, then Firebase)
/// as child objects and starts them; what was raised before that is kept and handed to them, in
/// order, so no early event is lost. A revenue that is negative or not a number is dropped with one
/// line.
class AdsTargetingAnalyticsManager : public engine::Behaviour, public services::initordermanager::IInitOrderService {
public:
    /// Events kept at most before the providers exist; beyond it the oldest go, with one warning line.
    static constexpr std::size_t MaxEarlyEvents = 256;

    /// The registered manager, or null.
    static AdsTargetingAnalyticsManager* Instance() { return instance; }

    /// Creates and starts the two providers (once); complete at once.
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// Appends a provider (a provider that is an engine object is skipped once it is gone).
    void AddProvider(IAnlyticsProvider* provider);
    /// The providers in calling order.
    std::size_t ProvidersCount() const { return providersList.size(); }
    /// Events kept for the providers still to be created.
    std::size_t EarlyEvents() const { return mEarlyEvents.size(); }

    /// custom_tutorial_end.
    static void LOG_EVENT_TUTORIAL_END();
    /// custom_ads_views_count_1.
    static void LOG_EVENT_ADS_VIEWS_COUNT_1();
    /// custom_ads_views_count_5.
    static void LOG_EVENT_ADS_VIEWS_COUNT_5();
    /// custom_ads_views_count_10.
    static void LOG_EVENT_ADS_VIEWS_COUNT_10();
    /// custom_ads_views_count_20.
    static void LOG_EVENT_ADS_VIEWS_COUNT_20();
    /// custom_ads_views_count_40.
    static void LOG_EVENT_ADS_VIEWS_COUNT_40();
    /// custom_ad_view with the count.
    static void LOG_EVENT_ADS_VIEW(int cnt);
    /// custom_level_completed_5.
    static void LOG_EVENT_LEVEL_COMPLETED_5();
    /// custom_level_completed_10.
    static void LOG_EVENT_LEVEL_COMPLETED_10();
    /// custom_level_completed_20.
    static void LOG_EVENT_LEVEL_COMPLETED_20();
    /// custom_level_completed_40.
    static void LOG_EVENT_LEVEL_COMPLETED_40();
    /// One paid ad impression.
    static void LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode,
                                     const std::string& adUnitIdentifier, const std::string& networkName,
                                     const std::string& countryCode);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Call = std::function<void(IAnlyticsProvider&)>;
    struct Entry {
        IAnlyticsProvider* provider = nullptr;
        engine::ObjectId object;  // set when the provider is an engine object
        bool isObject = false;
    };
    static void Forward(Call call);
    void CreateProviders();

    static inline AdsTargetingAnalyticsManager* instance = nullptr;
    std::vector<Entry> providersList;
    bool mProvidersCreated = false;
    bool mWarnedEarly = false;
    std::vector<Call> mEarlyEvents;
};

}  // namespace brenlow::analytics::adstargeting
