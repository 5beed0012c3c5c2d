#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/io/Files.h"

using namespace engine;

namespace {

struct PackedLevel {
    std::string scene;
    std::string source;
    std::string bundle;
};

std::vector<PackedLevel> Levels() {
    const std::string root = QUARROW_SOURCE_DIR;
    std::string text;
    EXPECT_TRUE(Files::ReadAll(root + "/content/levels/levels.json", text));
    const auto index = nlohmann::json::parse(text);
    std::vector<PackedLevel> out;
    for (const auto& l : index["levels"]) {
        const std::string scene = l["scene"].get<std::string>();
        std::string lower = scene;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool package = l["ship"].get<std::string>() == "package";
        out.push_back({scene, root + "/content/levels/" + scene,
                       package ? root + "/assets/bundles/scenes/" + lower
                               : root + "/server/StreamingAssets/Android/bundles/scenes/" + scene});
    }
    return out;
}

}  // namespace

// Every level ships as a bundle that matches its manifest and is exactly what packing its source gives,
// so the committed bundles can never drift from the level sources (scripts/pack-levels rebuilds them).
TEST(LevelBundles, EveryLevelIsPackedFromItsSourceAndMatchesItsManifest) {
    const auto levels = Levels();
    ASSERT_GE(levels.size(), 100u);
    for (const PackedLevel& l : levels) {
        std::string bytes, manifestText;
        ASSERT_TRUE(Files::ReadAll(l.bundle, bytes)) << l.bundle << ": run scripts/pack-levels";
        ASSERT_TRUE(Files::ReadAll(l.bundle + ".manifest", manifestText)) << l.bundle;
        auto manifest = BundleManifest::Parse(manifestText);
        ASSERT_TRUE(manifest.has_value()) << l.bundle;
        EXPECT_TRUE(manifest->Matches(bytes)) << l.bundle;
        EXPECT_EQ(manifest->assets, std::vector<std::string>{l.scene}) << l.bundle;
        EXPECT_EQ(BundleWriter::PackToMemory(l.source), bytes) << l.scene << " changed: run scripts/pack-levels";
        auto bundle = AssetBundle::LoadFromMemory(bytes, l.bundle);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{l.scene});
    }
}
