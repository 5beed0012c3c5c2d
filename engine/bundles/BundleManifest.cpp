/*
 * Writes, parses and checks the text manifest that describes a bundle by size, SHA-256 and asset
 * names. Of builds one from bytes and ToText prints it in the form Parse accepts. Parse works line
 * by line and gives up at the first fault with a reason, while VerifyFile compares a file on disk
 * with the parsed values and finally opens it as a bundle.
 */
#include "engine/bundles/BundleManifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/detail/Sha256.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "QuarrowBundle 1";

// Lets each failed check in Parse return in one statement; a null `why` means the caller does not
// want the reason.
std::optional<BundleManifest> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

BundleManifest BundleManifest::Of(const std::string& bytes, std::vector<std::string> assets) {
    return {bytes.size(), Sha256::Hex(bytes), std::move(assets)};
}

// With no assets the last line is just "assets:", which Parse reads back as an empty list.
std::string BundleManifest::ToText() const {
    std::string out = "QuarrowBundle 1\nsize: " + std::to_string(size) + "\nsha256: " + sha256 + "\nassets:";
    for (std::size_t i = 0; i < assets.size(); ++i) out += (i ? ", " : " ") + assets[i];
    return out + "\n";
}

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string* why) {
    if (text.size() > MaxTextBytes) return Refuse(why, "the manifest is larger than 64 KB");
    // Line feed is the only control character allowed, so tabs and CRLF line endings are refused.
    // Bytes from 0x80 up pass, which lets UTF-8 names through.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n') || u == 0x7f) return Refuse(why, "the manifest holds control characters");
    }
    BundleManifest m;
    bool haveSize = false, haveSha = false, haveAssets = false;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader) return Refuse(why, "the manifest does not begin with \"QuarrowBundle 1\"");
            continue;
        }
        if (line.empty()) {
            // Reached when the text ends in two line feeds: the last line is empty and start is
            // already at the end. A single closing line feed ends the loop by its condition
            // instead, and an empty line with text after it is refused.
            if (start >= text.size()) break;  // the final line feed
            return Refuse(why, "the manifest has an empty line " + std::to_string(lineNo));
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return Refuse(why, "line " + std::to_string(lineNo) + " of the manifest is not \"key: value\"");
        const std::string_view key = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (key == "size") {
            if (haveSize) return Refuse(why, "the manifest names its size twice");
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), m.size);
            // The number must fill the whole value, so "12k" and "12 " are refused because p stops
            // early. A value too large for 64 bits is reported through ec.
            if (ec != std::errc() || p != value.data() + value.size() || value.empty() || value.front() == '+')
                return Refuse(why, "the manifest's size is not a whole number");
            if (m.size == 0 || m.size > MaxBundleBytes) return Refuse(why, "the manifest's size is not between 1 byte and 64 MB");
            haveSize = true;
        } else if (key == "sha256") {
            if (haveSha) return Refuse(why, "the manifest names its SHA-256 twice");
            if (value.size() != 64 || !std::all_of(value.begin(), value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
                return Refuse(why, "the manifest's SHA-256 is not 64 hexadecimal digits");
            m.sha256.assign(value);
            // Matches compares digests as text, so both letter cases are brought to one form here.
            for (char& c : m.sha256) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            haveSha = true;
        } else if (key == "assets") {
            if (haveAssets) return Refuse(why, "the manifest names its assets twice");
            haveAssets = true;
            std::size_t from = 0;
            // For "a, b" (4 characters) the first pass takes "a" and sets from to 2, the second
            // takes " b", trims it and sets from to 5, which ends the loop. Empty pieces are
            // skipped, so "a,,b" gives two names.
            while (from <= value.size()) {
                std::size_t comma = value.find(',', from);
                if (comma == std::string_view::npos) comma = value.size();
                std::string_view name = value.substr(from, comma - from);
                while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
                while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
                if (!name.empty()) m.assets.emplace_back(name);
                from = comma + 1;
            }
        }
    }
    if (lineNo == 0) return Refuse(why, "the manifest is empty");
    // Size and digest are required, but a missing assets line is accepted and leaves the list
    // empty.
    if (!haveSize) return Refuse(why, "the manifest has no size");
    if (!haveSha) return Refuse(why, "the manifest has no SHA-256");
    return m;
}

// The size is compared first, so bytes of the wrong length are rejected without hashing.
bool BundleManifest::Matches(std::string_view bytes) const { return bytes.size() == size && Sha256::Hex(bytes) == sha256; }

// Checks run from cheap to costly: the size on disk, then the digest of the bytes, then opening
// the bundle. The first difference is returned as text.
std::string BundleManifest::VerifyFile(const std::string& path, std::string_view assetName) const {
    const std::int64_t onDisk = Files::FileSize(path);
    if (onDisk < 0) return "the bundle file cannot be read";
    if (static_cast<std::uint64_t>(onDisk) != size)
        return "the bundle has " + std::to_string(onDisk) + " bytes, its manifest says " + std::to_string(size);
    std::string bytes;
    if (!Files::ReadAll(path, bytes)) return "the bundle file cannot be read";
    if (!Matches(bytes)) return "the bundle's SHA-256 differs from its manifest";
    auto bundle = AssetBundle::LoadFromMemory(bytes, path);
    if (!bundle) return "the bundle does not open";
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    bundle->Unload(true);
    // This comparison is exact in case and order; only the requested asset name below is matched
    // without regard to case.
    if (names != assets) return "the bundle's asset names differ from its manifest";
    if (!assetName.empty() &&
        std::none_of(names.begin(), names.end(), [assetName](const std::string& n) { return EqualNoCase(n, assetName); }))
        return "the bundle holds no asset named " + std::string(assetName);
    return {};
}

}  // namespace engine
