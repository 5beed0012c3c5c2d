#pragma once

#include <string>
#include <string_view>

namespace brenlow::game {

/// The constants of the build: keys, ad unit ids, application ids, the content server's base URL, the probe address
/// and the published addresses. Read from the package's settings file ("settings", one JSON object
/// whose members are named after these fields); the launcher may override members from another
/// file. The values are secrets or addresses: they are never logged, and errors name members only.
class BuildSettings {
public:
    std::string webpath;                              ///< content server base URL, without a trailing slash
    std::string echoServer;                           ///< connectivity probe address (https)
    std::string APPLOVINMAX_SDK_KEY;                  ///< ad-mediation SDK key
    std::string ApplovinMaxAdInterstitial_AD_UNIT_ID;  ///< interstitial ad unit id
    std::string ApplovinMaxAdRewarded_AD_UNIT_ID;      ///< rewarded ad unit id
    std::string ApplovinMaxAdBanner_AD_UNIT_ID;        ///< banner ad unit id
    std::string DEV_KEY;                              ///< attribution developer key (22 characters)
    std::string FACEBOOK_APP_ID;                      ///< the social SDK's application id (digits)
    std::string ApiKey;                               ///< product analytics API key (a UUID)
    std::string privacyPolicyURL;                     ///< privacy-policy site; the page is its "/policy"
    std::string socialAccountName;                    ///< the publisher's social account name
    std::string socialProfileURL;                     ///< the publisher's social web profile
    std::string adsProvider = "ApplovinMax";          ///< the ad provider: "ApplovinMax" (mediation) or "Fake" (placeholder ads)

    /// The text resource of the package's settings file.
    static constexpr std::string_view ResourcePath = "settings";
    /// The placeholder in webpath that stands for the application's data path.
    static constexpr std::string_view DataPlaceholder = "{DATA}";

    /// The settings in use (empty until Load).
    static const BuildSettings& Current();
    /// Loads the package's settings file; false (one error line, settings left as they were) when it
    /// is missing, malformed or a value does not have its form.
    static bool Load();
    /// Overrides exactly the members the file at `filePath` holds; false (one error line, nothing
    /// changed) when it cannot be read, is malformed, names an unknown member or a value is malformed.
    static bool ApplyOverrides(const std::string& filePath);
    /// Replaces the settings in use (tests, tools).
    static void Set(const BuildSettings& settings);
    /// Applies the members held by a JSON object text onto `base`; "" on success, else one line.
    static std::string Merge(BuildSettings& base, std::string_view text);

    /// webpath with "{DATA}" replaced by the application's data path.
    std::string ResolvedWebPath() const;
    /// "" when every value has its form, else one line naming the first member that does not.
    std::string Validate() const;

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("webpath", webpath), v("echoServer", echoServer), v("APPLOVINMAX_SDK_KEY", APPLOVINMAX_SDK_KEY);
        v("ApplovinMaxAdInterstitial_AD_UNIT_ID", ApplovinMaxAdInterstitial_AD_UNIT_ID);
        v("ApplovinMaxAdRewarded_AD_UNIT_ID", ApplovinMaxAdRewarded_AD_UNIT_ID);
        v("ApplovinMaxAdBanner_AD_UNIT_ID", ApplovinMaxAdBanner_AD_UNIT_ID);
        v("DEV_KEY", DEV_KEY), v("FACEBOOK_APP_ID", FACEBOOK_APP_ID), v("ApiKey", ApiKey), v("privacyPolicyURL", privacyPolicyURL);
        v("socialAccountName", socialAccountName), v("socialProfileURL", socialProfileURL);
        v("adsProvider", adsProvider);
    }
};

}  // namespace brenlow::game
