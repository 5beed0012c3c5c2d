#pragma once

#include <string>

namespace brenlow::analytics::adstargeting {

/// One service that receives the ad-targeting events (milestones and ad revenue).
class IAnlyticsProvider {
public:
    virtual ~IAnlyticsProvider() = default;

    /// Starts the provider.
    virtual void Init() = 0;
    /// The tutorial ended.
    virtual void LOG_EVENT_TUTORIAL_END() = 0;
    /// The first ad was watched.
    virtual void LOG_EVENT_ADS_VIEWS_COUNT_1() = 0;
    /// The fifth ad was watched.
    virtual void LOG_EVENT_ADS_VIEWS_COUNT_5() = 0;
    /// The tenth ad was watched.
    virtual void LOG_EVENT_ADS_VIEWS_COUNT_10() = 0;
    /// The twentieth ad was watched.
    virtual void LOG_EVENT_ADS_VIEWS_COUNT_20() = 0;
    /// The fortieth ad was watched.
    virtual void LOG_EVENT_ADS_VIEWS_COUNT_40() = 0;
    /// An ad was watched; `cnt` ads so far.
    virtual void LOG_EVENT_ADS_VIEW(int cnt) = 0;
    /// Five levels completed.
    virtual void LOG_EVENT_LEVEL_COMPLETED_5() = 0;
    /// Ten levels completed.
    virtual void LOG_EVENT_LEVEL_COMPLETED_10() = 0;
    /// Twenty levels completed.
    virtual void LOG_EVENT_LEVEL_COMPLETED_20() = 0;
    /// Forty levels completed.
    virtual void LOG_EVENT_LEVEL_COMPLETED_40() = 0;
    /// One paid ad impression.
    virtual void LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode,
                                      const std::string& adUnitIdentifier, const std::string& networkName,
                                      const std::string& countryCode) = 0;
};

}  // namespace brenlow::analytics::adstargeting
