#include <gtest/gtest.h>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/io/Files.h"
#include "support/ShippedLevels.h"

using namespace engine;

// Every level ships as a bundle that matches its manifest and is exactly what packing its source gives,
// so the committed bundles can never drift from the level sources (scripts/pack-levels rebuilds them).
// One test a block of fifty levels, so the blocks run side by side.
class LevelBundles : public ::testing::TestWithParam<int> {};

TEST_P(LevelBundles, EveryLevelIsPackedFromItsSourceAndMatchesItsManifest) {
    const auto levels = quarrow::test::ShippedBlock(GetParam());
    ASSERT_FALSE(levels.empty()) << "no level in " << quarrow::test::BlockName(GetParam());
    for (const quarrow::test::ShippedLevel& l : levels) {
        const std::string source = std::string(QUARROW_SOURCE_DIR) + "/content/levels/" + l.scene;
        std::string bytes, manifestText;
        ASSERT_TRUE(Files::ReadAll(l.bundle, bytes)) << l.bundle << ": run scripts/pack-levels";
        ASSERT_TRUE(Files::ReadAll(l.bundle + ".manifest", manifestText)) << l.bundle;
        auto manifest = BundleManifest::Parse(manifestText);
        ASSERT_TRUE(manifest.has_value()) << l.bundle;
        EXPECT_TRUE(manifest->Matches(bytes)) << l.bundle;
        EXPECT_EQ(manifest->assets, std::vector<std::string>{l.scene}) << l.bundle;
        EXPECT_EQ(BundleWriter::PackToMemory(source), bytes) << l.scene << " changed: run scripts/pack-levels";
        auto bundle = AssetBundle::LoadFromMemory(bytes, l.bundle);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{l.scene});
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, LevelBundles, ::testing::ValuesIn(quarrow::test::ShippedBlocks()),
                         [](const ::testing::TestParamInfo<int>& info) { return quarrow::test::BlockName(info.param); });
