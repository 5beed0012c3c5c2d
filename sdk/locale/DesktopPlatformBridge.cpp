/*
 * Answers the game's questions about the device from environment variables. The three code getters
 * share one path: ProcessLocaleName picks a variable, Codes parses it, and each getter takes its
 * part of the result. Nothing is cached, so a change of the environment shows at the next call.
 */
#include "sdk/locale/DesktopPlatformBridge.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/app/Application.h"

namespace sdk {

DesktopPlatformBridge::DesktopPlatformBridge(EnvReader env) : mEnv(std::move(env)) {
    // The constructor fills in the real environment here, so the methods can call mEnv without
    // testing it.
    if (!mEnv) mEnv = [](const char* name) -> const char* { return std::getenv(name); };
}

std::string DesktopPlatformBridge::ProcessLocaleName() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = mEnv(variable);
        // An empty variable counts as unset: with LC_ALL="" and LANG="pt_BR.UTF-8" the answer
        // comes from LANG.
        if (value && *value) return value;
    }
    return {};
}

// No variable set is a success with three empty codes; the call fails when a name is set but
// cannot be parsed.
BridgeResult<LocaleCodes> DesktopPlatformBridge::Codes() const {
    const std::string name = ProcessLocaleName();
    auto codes = ParseLocaleName(name);
    if (!codes) return BridgeResult<LocaleCodes>::Fail("the process locale '" + name + "' is not a locale name");
    return BridgeResult<LocaleCodes>::Ok(std::move(*codes));
}

BridgeResult<std::string> DesktopPlatformBridge::GetLanguage() {
    auto codes = Codes();
    if (!codes.IsOk()) return BridgeResult<std::string>::Fail(codes.Error);
    return BridgeResult<std::string>::Ok(codes.Value->Language);
}

BridgeResult<std::string> DesktopPlatformBridge::GetCountry() {
    auto codes = Codes();
    if (!codes.IsOk()) return BridgeResult<std::string>::Fail(codes.Error);
    return BridgeResult<std::string>::Ok(codes.Value->Region);
}

BridgeResult<std::string> DesktopPlatformBridge::GetScript() {
    auto codes = Codes();
    if (!codes.IsOk()) return BridgeResult<std::string>::Fail(codes.Error);
    return BridgeResult<std::string>::Ok(codes.Value->Script);
}

BridgeResult<std::optional<PackageInfo>> DesktopPlatformBridge::GetPackageInfo(const std::string&, int) {
    // No other application is installed beside the game on the desktop.
    return BridgeResult<std::optional<PackageInfo>>::Ok(std::nullopt);
}

BridgeResult<bool> DesktopPlatformBridge::PrefersDarkTheme() {
    const char* theme = mEnv("GTK_THEME");
    if (!theme || !*theme) return BridgeResult<bool>::Fail("the desktop states no theme");
    std::string name(theme);
    // Lower case first, so "Adwaita:Dark" and "adwaita-dark" both match.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return BridgeResult<bool>::Ok(name.find("dark") != std::string::npos);
}

bool DesktopPlatformBridge::OpenURL(const std::string& url) { return engine::Application::OpenURL(url); }

}  // namespace sdk
