#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The small text file beside a bundle: its size, SHA-256 and asset names.
///
///     QuarrowBundle 1
///     size: 28110
///     sha256: 3f5a...
///     assets: lvl_001_star
///
/// A manifest is at most 64 KB and names a bundle of at most 64 MB; anything else is not one.
struct BundleManifest {
    std::uint64_t size = 0;
    std::string sha256;
    std::vector<std::string> assets;

    /// Longest manifest text accepted.
    static constexpr std::size_t MaxTextBytes = 64 * 1024;
    /// Largest bundle a manifest may announce.
    static constexpr std::uint64_t MaxBundleBytes = 64ull * 1024 * 1024;

    /// The manifest of bundle bytes with the given asset names.
    static BundleManifest Of(const std::string& bundleBytes, std::vector<std::string> assets);
    /// The manifest's text.
    std::string ToText() const;
    /// Parses manifest text: the header line, then one "key: value" line each for size (1 byte to
    /// 64 MB), sha256 (64 hexadecimal digits) and assets (names separated by ", "), no key twice, no
    /// control characters; unknown keys are ignored. None when it is not one, with one line in `why`.
    static std::optional<BundleManifest> Parse(std::string_view text, std::string* why = nullptr);
    /// True when `bundleBytes` have this manifest's size and digest.
    bool Matches(std::string_view bundleBytes) const;
    /// "" when the bundle file at `path` has this manifest's size and digest, opens as a bundle whose
    /// asset names are the manifest's, and (unless `assetName` is empty) holds `assetName` (ignoring
    /// case); else one line saying what differs.
    std::string VerifyFile(const std::string& path, std::string_view assetName = {}) const;
};

}  // namespace engine
