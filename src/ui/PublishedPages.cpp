/*
 * Turns the configured site into the privacy policy address and hands it to the platform; an empty
 * address means none is configured and stops the opening.
 */
#include "ui/PublishedPages.h"

#include "engine/log/Log.h"
#include "game/state/BuildSettings.h"
#include "sdk/locale/PlatformBridge.h"

namespace brenlow::ui {

std::string PublishedPages::PrivacyPolicyAddress() {
    const std::string& site = game::BuildSettings::Current().privacyPolicyURL;
    // Without the check an unset site would give "/policy", which passes the empty test in
    // OpenPrivacyPolicy.
    return site.empty() ? std::string() : site + "/policy";
}

bool PublishedPages::OpenPrivacyPolicy(const char* caller) {
    const std::string address = PrivacyPolicyAddress();
    if (address.empty()) {
        engine::Log::Error(std::string("[") + caller + "] the build settings name no privacy policy address");
        return false;
    }
    return sdk::PlatformBridge::Current().OpenURL(address);
}

}  // namespace brenlow::ui
