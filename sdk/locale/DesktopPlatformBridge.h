#pragma once

#include <functional>
#include <string>

#include "sdk/locale/IPlatformBridge.h"
#include "sdk/locale/LocaleName.h"

namespace sdk {

/// The device bridge on the desktop: the locale of the process (LC_ALL, then LC_MESSAGES, then
/// LANG; the first that is set and not empty), a package manager that knows no other application, and
/// the desktop's theme as GTK_THEME names it (a name with "dark" in it, or a ":dark" variant, is dark), and
/// addresses opened through the application (recorded; in the window handed to the desktop).
class DesktopPlatformBridge : public IPlatformBridge {
public:
    /// Reads a variable of the environment (null when unset).
    using EnvReader = std::function<const char*(const char* name)>;

    /// A bridge over the real environment, or over `env` (tests).
    explicit DesktopPlatformBridge(EnvReader env = {});

    BridgeResult<std::string> GetLanguage() override;
    BridgeResult<std::string> GetCountry() override;
    BridgeResult<std::string> GetScript() override;
    BridgeResult<std::optional<PackageInfo>> GetPackageInfo(const std::string& packageName, int flags) override;
    BridgeResult<bool> PrefersDarkTheme() override;
    bool OpenURL(const std::string& url) override;

    /// The locale name the process runs under, by the variables' precedence ("" when none is set).
    std::string ProcessLocaleName() const;

private:
    BridgeResult<LocaleCodes> Codes() const;
    EnvReader mEnv;
};

}  // namespace sdk
