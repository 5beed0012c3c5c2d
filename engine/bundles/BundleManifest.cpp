#include "engine/bundles/BundleManifest.h"

#include <charconv>
#include <sstream>

#include "engine/bundles/detail/Sha256.h"

namespace engine {

BundleManifest BundleManifest::Of(const std::string& bytes, std::vector<std::string> assets) {
    return {bytes.size(), Sha256::Hex(bytes), std::move(assets)};
}

std::string BundleManifest::ToText() const {
    std::string out = "QuarrowBundle 1\nsize: " + std::to_string(size) + "\nsha256: " + sha256 + "\nassets:";
    for (std::size_t i = 0; i < assets.size(); ++i) out += (i ? ", " : " ") + assets[i];
    return out + "\n";
}

std::optional<BundleManifest> BundleManifest::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "QuarrowBundle 1") return std::nullopt;
    BundleManifest m;
    bool haveSize = false, haveSha = false;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        if (key == "size") {
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), m.size);
            haveSize = ec == std::errc() && p == value.data() + value.size();
        } else if (key == "sha256") {
            m.sha256 = value;
            haveSha = value.size() == 64;
        } else if (key == "assets") {
            std::size_t start = 0;
            while (start < value.size()) {
                std::size_t comma = value.find(',', start);
                std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                while (!name.empty() && name.front() == ' ') name.erase(name.begin());
                if (!name.empty()) m.assets.push_back(name);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }
    if (!haveSize || !haveSha) return std::nullopt;
    return m;
}

bool BundleManifest::Matches(const std::string& bytes) const { return bytes.size() == size && Sha256::Hex(bytes) == sha256; }

}  // namespace engine
