#pragma once

#include <optional>
#include <string>

namespace engine {

/// Where a bundle address points on disk: a plain path, a `file://` URL, or the package form
/// `jar:file://D!/assets/...` that names `D/assets/...`.
class BundlePath {
public:
    /// The file path for a local address; none for network addresses (http, https) and malformed ones.
    static std::optional<std::string> ToFilePath(const std::string& address);
    /// True for http:// and https:// addresses.
    static bool IsNetwork(const std::string& address);
};

}  // namespace engine
