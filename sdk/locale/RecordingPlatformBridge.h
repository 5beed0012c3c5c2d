#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/locale/IPlatformBridge.h"

namespace sdk {

/// A test double: answers with set codes and packages, can fail any call, records the calls.
class RecordingPlatformBridge : public IPlatformBridge {
public:
    std::string Language;                          ///< answered by GetLanguage
    std::string Country;                           ///< answered by GetCountry
    std::string Script;                            ///< answered by GetScript
    std::map<std::string, PackageInfo> Installed;  ///< packages GetPackageInfo knows
    std::optional<bool> DarkTheme;                 ///< answered by PrefersDarkTheme; none: no preference stated
    std::string FailCall;                          ///< "GetLanguage", "GetCountry", "GetScript", "GetPackageInfo" or "OpenURL" fails
    std::vector<std::string> Calls;                ///< the calls made, in order
    std::vector<std::string> OpenedURLs;           ///< the addresses OpenURL took, in order

    BridgeResult<std::string> GetLanguage() override;
    BridgeResult<std::string> GetCountry() override;
    BridgeResult<std::string> GetScript() override;
    BridgeResult<std::optional<PackageInfo>> GetPackageInfo(const std::string& packageName, int flags) override;
    BridgeResult<bool> PrefersDarkTheme() override;
    bool OpenURL(const std::string& url) override;

private:
    BridgeResult<std::string> Answer(const char* call, const std::string& value);
};

}  // namespace sdk
