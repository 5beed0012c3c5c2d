/*
 * Connects the button once in Awake and works out the address anew on each tap, so an app
 * installed in the meantime is picked up.
 */
#include "ui/InstagramBtnController.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/state/BuildSettings.h"
#include "localization/VexTools.h"
#include "sdk/locale/PlatformBridge.h"

namespace brenlow::ui {

void InstagramBtnController::Awake() {
    if (engine::Button* b = btn.Get()) mClick = b->onClick.Connect(this, &InstagramBtnController::onClick);
}

std::string InstagramBtnController::ProfileAddress() {
    const game::BuildSettings& settings = game::BuildSettings::Current();
    if (!settings.socialAccountName.empty() && vextools::VexTools::CheckIfAndroidPackageExists(kAppPackage))
        return "instagram://user?username=" + settings.socialAccountName;
    // This can be empty, which onClick logs as an error instead of opening anything.
    return settings.socialProfileURL;
}

void InstagramBtnController::onClick() {
    const std::string address = ProfileAddress();
    if (address.empty()) {
        engine::Log::Error("[InstagramBtnController] the build settings name no social profile");
        return;
    }
    sdk::PlatformBridge::Current().OpenURL(address);
}

}  // namespace brenlow::ui
