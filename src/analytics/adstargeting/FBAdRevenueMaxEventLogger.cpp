/*
 * Turns one paid impression into an SDK purchase in USD, with the network as its content id and
 * very small amounts raised to a minimum.
 */
#include "analytics/adstargeting/FBAdRevenueMaxEventLogger.h"

#include "engine/json/JsonRecord.h"
#include "engine/json/ParamMap.h"
#include "engine/log/Log.h"
#include "sdk/facebook/FacebookSdk.h"

namespace brenlow::analytics::adstargeting {

double FBAdRevenueMaxEventLogger::ReportedAmount(double value) {
    // 0.003 becomes 0.01 and 0.25 stays as it is; 0 and negative values pass through unchanged.
    return value > 0 && value < MinReportedRevenue ? MinReportedRevenue : value;
}

void FBAdRevenueMaxEventLogger::LogAdRevenueMax(const std::string&, const std::string& networkName, double value,
                                                const std::string&) {
    engine::ParamMap parameters;
    parameters.Set("fb_num_items", 1);
    parameters.Set("fb_content_type", "ad_revenue");
    parameters.Set("fb_content_id", networkName);
    const double amount = ReportedAmount(value);
    // Narrowed to float for the SDK; the log line prints the double.
    sdk::FacebookSdk::Current().LogPurchase(static_cast<float>(amount), "USD", parameters);
    engine::Log::Info("[FBAdRevenueMaxEventLogger] ad revenue: " + engine::JsonRecord::Dump(amount) + " USD; network: " + networkName);
}

}  // namespace brenlow::analytics::adstargeting
