/*
 * Writes one paid impression to the log and sends the same revenue, marked as USD, to the
 * ad-targeting analytics. The ad unit identifier goes into the event while the log shows fixed
 * text in its place; the placement goes to the log alone.
 */
#include "ads/AdRevenueReport.h"

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace brenlow::ads {

void AdRevenueReport::Paid(const std::string& logPrefix, const sdk::MediationAdInfo& info, const std::string& countryCode) {
    engine::Log::Info(logPrefix + " OnAdRevenuePaidEvent. Revenue: " + engine::JsonRecord::Dump(info.revenue) +
                      "; CountryCode:" + countryCode + "; NetworkName:" + info.networkName +
                      "; AdUnitID:(not logged); Placement:" + info.placement);
    analytics::adstargeting::AdsTargetingAnalyticsManager::LOG_EVENT_AD_REVENUE(info.revenue, "USD", info.adUnitIdentifier,
                                                                              info.networkName, countryCode);
}

}  // namespace brenlow::ads
