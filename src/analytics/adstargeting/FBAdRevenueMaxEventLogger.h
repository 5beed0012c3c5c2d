#pragma once

#include <string>

namespace brenlow::analytics::adstargeting {

/// Reports a paid ad impression to the social SDK as a purchase in USD.
class FBAdRevenueMaxEventLogger {
public:
    FBAdRevenueMaxEventLogger() = delete;
    /// The smallest amount reported for a revenue above 0.
    static constexpr double MinReportedRevenue = 0.01;
    /// The amount `value` is reported as: raised to MinReportedRevenue when above 0 and below it.
    static double ReportedAmount(double value);
    /// Logs the purchase with "fb_num_items" 1, "fb_content_type" "ad_revenue" and "fb_content_id"
    /// the network; the ad unit and the location are not sent. The SDK must be initialised.
    static void LogAdRevenueMax(const std::string& adUnitIdentifier, const std::string& networkName, double value,
                                const std::string& location);
};

}  // namespace brenlow::analytics::adstargeting
