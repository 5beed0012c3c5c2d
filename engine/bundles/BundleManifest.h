#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The small text file beside a bundle: its size, SHA-256 and asset names.
///
///     QuarrowBundle 1
///     size: 28110
///     sha256: 3f5a...
///     assets: lvl_001_star
struct BundleManifest {
    std::uint64_t size = 0;
    std::string sha256;
    std::vector<std::string> assets;

    /// The manifest of bundle bytes with the given asset names.
    static BundleManifest Of(const std::string& bundleBytes, std::vector<std::string> assets);
    /// The manifest's text.
    std::string ToText() const;
    /// Parses manifest text; none when it is not one.
    static std::optional<BundleManifest> Parse(const std::string& text);
    /// True when `bundleBytes` have this manifest's size and digest.
    bool Matches(const std::string& bundleBytes) const;
};

}  // namespace engine
