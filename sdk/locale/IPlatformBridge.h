#pragma once

#include <optional>
#include <string>
#include <utility>

namespace sdk {

/// The answer of one bridge call: a value, or the error text of a failed call.
template <class T>
struct BridgeResult {
    std::optional<T> Value;
    std::string Error;
    /// A successful answer.
    static BridgeResult Ok(T value) { return BridgeResult{std::move(value), {}}; }
    /// A failed call.
    static BridgeResult Fail(std::string error) { return BridgeResult{std::nullopt, std::move(error)}; }
    /// True when the call succeeded.
    bool IsOk() const { return Value.has_value(); }
};

/// What the package manager knows of an installed application.
struct PackageInfo {
    std::string PackageName;
    std::string VersionName;
};

/// The platform's device bridge: the default locale, the installed-package lookup, the theme the
/// player chose for the whole device and opening an address (a store page, a web page, an app link).
class IPlatformBridge {
public:
    virtual ~IPlatformBridge() = default;
    /// The default locale's language code (lower case; empty when unknown).
    virtual BridgeResult<std::string> GetLanguage() = 0;
    /// The default locale's region code (upper case; empty when unknown).
    virtual BridgeResult<std::string> GetCountry() = 0;
    /// The default locale's script code (title case; empty when unknown).
    virtual BridgeResult<std::string> GetScript() = 0;
    /// The package information of an installed application: an empty value when it is not installed.
    virtual BridgeResult<std::optional<PackageInfo>> GetPackageInfo(const std::string& packageName, int flags) = 0;
    /// Whether the device asks applications for a dark look; a failed call when it states no preference.
    virtual BridgeResult<bool> PrefersDarkTheme() = 0;
    /// Asks the platform to open an address; false (with one error line) when it refuses it.
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace sdk
