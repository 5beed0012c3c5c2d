/*
 * Answers bridge calls from public fields a test fills in and logs each call before deciding its
 * result, so failed calls are logged too. The three locale getters share Answer; the other methods
 * build their own results.
 */
#include "sdk/locale/RecordingPlatformBridge.h"

namespace sdk {

BridgeResult<std::string> RecordingPlatformBridge::Answer(const char* call, const std::string& value) {
    Calls.emplace_back(call);
    if (FailCall == call) return BridgeResult<std::string>::Fail(std::string(call) + " failed");
    return BridgeResult<std::string>::Ok(value);
}

BridgeResult<std::string> RecordingPlatformBridge::GetLanguage() { return Answer("GetLanguage", Language); }
BridgeResult<std::string> RecordingPlatformBridge::GetCountry() { return Answer("GetCountry", Country); }
BridgeResult<std::string> RecordingPlatformBridge::GetScript() { return Answer("GetScript", Script); }

BridgeResult<std::optional<PackageInfo>> RecordingPlatformBridge::GetPackageInfo(const std::string& packageName, int) {
    // The log entry carries the package name after a colon, but FailCall is compared with the bare
    // method name.
    Calls.push_back("GetPackageInfo:" + packageName);
    if (FailCall == "GetPackageInfo") return BridgeResult<std::optional<PackageInfo>>::Fail("GetPackageInfo failed");
    const auto it = Installed.find(packageName);
    if (it == Installed.end()) return BridgeResult<std::optional<PackageInfo>>::Ok(std::nullopt);
    return BridgeResult<std::optional<PackageInfo>>::Ok(it->second);
}

BridgeResult<bool> RecordingPlatformBridge::PrefersDarkTheme() {
    Calls.emplace_back("PrefersDarkTheme");
    // Failure is chosen here by leaving DarkTheme empty; FailCall is not consulted.
    if (!DarkTheme) return BridgeResult<bool>::Fail("no theme stated");
    return BridgeResult<bool>::Ok(*DarkTheme);
}

bool RecordingPlatformBridge::OpenURL(const std::string& url) {
    Calls.push_back("OpenURL");
    if (FailCall == "OpenURL") return false;
    // A refused address appears in Calls as "OpenURL" but not in OpenedURLs.
    OpenedURLs.push_back(url);
    return true;
}

}  // namespace sdk
