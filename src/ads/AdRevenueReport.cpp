#include "ads/AdRevenueReport.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace brenlow::ads {

void AdRevenueReport::Paid(const std::string& logPrefix, const sdk::MediationAdInfo& info, const std::string& countryCode) {
    engine::Log::Info(logPrefix + " OnAdRevenuePaidEvent. Revenue: " + engine::JsonRecord::Dump(info.revenue) +
                      "; CountryCode:" + countryCode + "; NetworkName:" + info.networkName +
                      "; AdUnitID:(not logged); Placement:" + info.placement);
    // TODO(partners): the ad-targeting manager's LOG_EVENT_AD_REVENUE once it is on main.
}

}  // namespace brenlow::ads
