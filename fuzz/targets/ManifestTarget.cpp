// The manifest beside a bundle: parsed; what parses writes back to text that parses the same.
#include "FuzzTarget.h"
#include "engine/bundles/BundleManifest.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzManifest(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto manifest = engine::BundleManifest::Parse(Text(data, size), &why);
    Require(manifest.has_value() || !why.empty(), "a refused manifest says why");
    if (!manifest) return 0;
    const auto again = engine::BundleManifest::Parse(manifest->ToText());
    Require(again.has_value(), "a manifest's own text parses");
    Require(again->size == manifest->size && again->sha256 == manifest->sha256 && again->assets == manifest->assets,
            "a manifest's own text reads back the same");
    Require(engine::BundleManifest::Of(std::string(Text(data, size)), manifest->assets).Matches(Text(data, size)),
            "bytes match the manifest made of them");
    return 0;
}

}  // namespace quarrow::fuzz
