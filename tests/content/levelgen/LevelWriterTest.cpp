/*
 * A small hand-built level plan is written out as prefab JSON and as a list of files, then read
 * back through LevelReader, which ties the writer and the reader to one format. The checks go from
 * the plain fields to the assets a prefab refers to and the animation on its solved picture. The
 * reader is also given broken documents directly, without the writer.
 */
#include "content/levelgen/LevelWriter.h"

#include <gtest/gtest.h>

#include <set>

#include "content/levelgen/LevelReader.h"

namespace {

using namespace levelgen;

// The region spans x 100 to 400 and y 100 to 200, with the targets and hints on its middle line,
// so a radius of 20 leaves 30 units to the nearest edge. The read-back test also runs the
// validator on this plan, so changed numbers must still give a faultless level.
LevelPlan SmallPlan() {
    LevelPlan p;
    p.Number = 1;
    p.Region = Polygon::Rect(100, 100, 400, 200);
    p.Data.SceneName = "lvl_001_bar";
    p.Data.MainColliderCount = 1;
    p.Data.Region = p.Region.Paths();
    p.Data.Targets = {{"circle_id1", {150, 150}, 20}, {"circle_id2", {350, 150}, 20}};
    p.Data.Hints = {{0, {150, 150}}, {1, {250, 150}}, {2, {350, 150}}};
    p.Idle = {"sway", 3, 3.2};
    p.ArtSeed = 5;
    return p;
}

TEST(LevelWriterTest, PrefabReadsBackAsWritten) {
    LevelPlan p = SmallPlan();
    LevelData back;
    std::string error;
    // Dumping and parsing again sends the prefab through text, as a file would.
    ASSERT_TRUE(LevelReader::Read(nlohmann::json::parse(LevelWriter::Prefab(p).dump()), back, error)) << error;
    EXPECT_EQ(back.SceneName, "lvl_001_bar");
    EXPECT_EQ(back.MainColliderCount, 1);
    ASSERT_EQ(back.Targets.size(), 2u);
    EXPECT_EQ(back.Targets[1].Name, "circle_id2");
    EXPECT_EQ(back.Targets[1].Centre, (Vec2{350, 150}));
    EXPECT_EQ(back.Targets[1].Radius, 20);
    ASSERT_EQ(back.Hints.size(), 3u);
    EXPECT_EQ(back.Hints[2].Id, 2);
    // Comparing areas leaves the order and starting point of the vertices free.
    EXPECT_NEAR(Polygon::FromPaths(back.Region).Area(), 300 * 100, 1e-6);
    EXPECT_TRUE(LevelValidator().Check(back).Faults.empty());
}

TEST(LevelWriterTest, EveryReferencedAssetIsAFileOfTheFolder) {
    LevelPlan p = SmallPlan();
    auto files = LevelWriter::Files(p);
    std::set<std::string> names;
    for (const auto& [name, text] : files) names.insert(name);
    LevelData back;
    std::string error;
    // The prefab has to be the first file in the list.
    ASSERT_TRUE(LevelReader::Read(nlohmann::json::parse(files[0].second), back, error)) << error;
    // An empty asset list would let the loop below pass without checking anything.
    EXPECT_FALSE(back.Assets.empty());
    for (const std::string& a : back.Assets) EXPECT_TRUE(names.count(a)) << a;
    for (const auto& [name, text] : files) {
        if (name.ends_with(".svg")) {
            EXPECT_EQ(text.rfind("<svg ", 0), 0u) << name;
        }
    }
}

TEST(LevelWriterTest, TheSolvedPictureCarriesItsIdleAnimation) {
    nlohmann::json doc = nlohmann::json::parse(LevelWriter::Prefab(SmallPlan()).dump());
    const nlohmann::json& anim = doc["root"]["children"][1];
    EXPECT_EQ(anim["name"], "AnimationLayer");
    EXPECT_EQ(anim["active"], false);
    bool found = false;
    for (const auto& c : anim["children"][1]["components"]) {
        if (c["type"] == "IdleAnimation") {
            found = true;
            EXPECT_EQ(c["fields"]["kind"], "sway");
            EXPECT_EQ(c["fields"]["period"], 3.2);
        }
    }
    // Without this, a missing component would skip the checks in the loop unnoticed.
    EXPECT_TRUE(found);
}

TEST(LevelReaderTest, MalformedPrefabsAreRefused) {
    struct Case {
        const char* Text;
        const char* Expect;
    } cases[] = {
        {R"({"prefab":1})", "no root"},
        {R"({"root":{"name":"x","components":[]}})", "no GameSceneManager"},
        {R"({"root":{"name":"x","components":[{"type":"GameSceneManager","fields":{"gameLayerItems":[{"ref":"nope"}]}}]}})",
         "unknown id nope"},
        {R"({"root":{"name":"x","id":"a","components":[{"type":"GameSceneManager","fields":{"gameLayerItems":[{"ref":"a"}]}}]}})",
         "has no GameItem"},
        {R"({"root":{"name":"x","children":[{"id":"a"}]}})", "object without a name"},
    };
    for (const Case& c : cases) {
        LevelData d;
        std::string error;
        EXPECT_FALSE(LevelReader::Read(nlohmann::json::parse(c.Text), d, error)) << c.Text;
        EXPECT_NE(error.find(c.Expect), std::string::npos) << error;
    }
}

}  // namespace
