/*
 * Reads prefab JSON into game objects, first from one prefab that fills every field registered for
 * Item, then from a table of broken ones. The fixture registers Item and the names of Kind before
 * a test runs, because the reader looks both up by name, and gathers error messages through a log
 * listener. A good prefab must survive being written and read again, and instantiate with its
 * references remapped. A bad one must yield null, a single error and no leftover objects.
 */
#include <gtest/gtest.h>

#include "../core/CoreTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/prefab/PrefabWriter.h"

using namespace engine;

namespace {

// The values are not consecutive, so code that took a value for a position in the name list would
// be noticed.
enum class Kind { Plain = 0, Target = 3 };

// Has a field for each kind of value under test. Defaults such as -1 and 1 differ from what the
// prefab sets, so a field that was not read shows up.
class Item : public Behaviour {
public:
    Kind kind = Kind::Plain;
    int order = -1;
    float weight = 1;
    bool flag = false;
    std::string label;
    Vector2 offset{0, 0};
    Color tint;
    std::vector<Ref<GameObject>> links;
    Ref<Item> partner;
};

class PrefabTest : public quarrow::test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        EnumNames<Kind>::Set({{Kind::Plain, "Plain"}, {Kind::Target, "Target"}});
        ComponentRegistry::Register<Item>("Item")
            .Field("kind", &Item::kind)
            .Field("order", &Item::order)
            .Field("weight", &Item::weight)
            .Field("flag", &Item::flag)
            .Field("label", &Item::label)
            .Field("offset", &Item::offset)
            .Field("tint", &Item::tint)
            .Field("links", &Item::links)
            .Field("partner", &Item::partner);
        // Keeps errors and drops other log types, so the tests can demand an exact number of
        // errors.
        mListener = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture is destroyed.
        Log::RemoveListener(mListener);
        CoreFixture::TearDown();
    }
    std::vector<std::string> errors;

private:
    std::uint64_t mListener = 0;
};

// The root's links name "a" and "b" before those children appear in the text, so references can be
// resolved only once the whole tree is known. Child b gives its enum as the number 0 while the
// root uses a name, and both forms must load.
const char* kPrefab = R"({
  "prefab": 1,
  "root": {
    "name": "level", "id": "root", "tag": "Level", "layer": 2,
    "transform": { "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1] },
    "components": [ { "type": "Item", "fields": { "kind": "Target", "order": 4, "weight": 0.5, "flag": true,
                      "label": "héllo", "offset": [3, 4], "tint": "#FF800080",
                      "links": [ { "ref": "a" }, { "ref": "b" } ], "partner": { "ref": "b", "component": "Item" } } } ],
    "children": [
      { "name": "a", "id": "a", "active": false, "components": [] },
      { "name": "b", "id": "b", "components": [ { "type": "Item", "enabled": false, "fields": { "kind": 0 } } ] }
    ]
  }
})";

}  // namespace

TEST_F(PrefabTest, ReadsEveryFieldKindAndRoundTrips) {
    GameObject* root = PrefabReader::Read(kPrefab, "test");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetScene(), SceneManager::TemplateStore());
    EXPECT_EQ(root->Tag(), "Level");
    EXPECT_EQ(root->Layer(), 2);
    EXPECT_NEAR(root->GetTransform()->LocalEulerAngles().z, 90, 1e-3);
    auto* item = root->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, Kind::Target);
    EXPECT_EQ(item->order, 4);
    EXPECT_FLOAT_EQ(item->weight, 0.5f);
    EXPECT_TRUE(item->flag);
    EXPECT_EQ(item->label, "héllo");
    EXPECT_EQ(item->offset, Vector2(3, 4));
    // Green is the second pair of hex digits, 80, which is 128 of 255.
    EXPECT_NEAR(item->tint.g, 128 / 255.0f, 1e-6);
    ASSERT_EQ(item->links.size(), 2u);
    EXPECT_EQ(item->links[0]->Name(), "a");
    EXPECT_EQ(item->partner->GetGameObject()->Name(), "b");
    EXPECT_FALSE(item->partner->Enabled());
    EXPECT_FALSE(root->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());

    // The two written texts are compared with each other and not with kPrefab, whose layout and
    // omitted defaults need not match the writer's.
    const std::string once = PrefabWriter::Write(root);
    GameObject* again = PrefabReader::Read(once, "again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PrefabWriter::Write(again), once);

    // The template instantiates into the active scene with references pointing at the copies.
    GameObject* live = Instantiate(root);
    auto* liveItem = live->GetComponent<Item>();
    // The partner must be the second child of the copy; a reference left on the template would
    // fail here.
    EXPECT_EQ(liveItem->partner->GetGameObject(), live->GetTransform()->GetChild(1)->GetGameObject());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefabTest, FaultsAreOneLineNamingPrefabPathAndFieldAndMakeNoObject) {
    struct Case {
        const char* name;
        const char* json;
        const char* expected;
    };
    // Expected texts are fragments of the message. Where an object is at fault they hold the
    // slash-joined path to it, so "r/c" is child c of root r.
    const Case cases[] = {
        {"malformed", R"({"prefab": 1, "root": )", "bad: not valid JSON"},
        {"no version", R"({"root": {"name": "r"}})", "\"prefab\": 1 is missing"},
        {"unknown type", R"({"prefab":1,"root":{"name":"r","children":[{"name":"c","components":[{"type":"Nope"}]}]}})",
         "bad: r/c: unknown component type \"Nope\""},
        {"unknown field", R"({"prefab":1,"root":{"name":"r","components":[{"type":"Item","fields":{"colour":1}}]}})",
         "bad: r: Item: unknown field \"colour\""},
        {"wrong type", R"({"prefab":1,"root":{"name":"r","components":[{"type":"Item","fields":{"order":"four"}}]}})",
         "bad: r: Item.order: expected a number"},
        {"float for int", R"({"prefab":1,"root":{"name":"r","components":[{"type":"Item","fields":{"order":1.5}}]}})",
         "bad: r: Item.order: expected an integer"},
        {"dangling ref", R"({"prefab":1,"root":{"name":"r","components":[{"type":"Item","fields":{"links":[{"ref":"x"}]}}]}})",
         "bad: r: Item.links: item 0: dangling reference \"x\""},
        {"bad enum", R"({"prefab":1,"root":{"name":"r","components":[{"type":"Item","fields":{"kind":"Big"}}]}})",
         "unknown enum value \"Big\""},
        {"duplicate id", R"({"prefab":1,"root":{"name":"r","id":"x","children":[{"name":"c","id":"x"}]}})",
         "bad: r/c: duplicate id \"x\""},
        {"unknown member", R"({"prefab":1,"root":{"name":"r","colour":"red"}})", "bad: r: unknown member \"colour\""},
    };
    for (const Case& c : cases) {
        errors.clear();
        // Compared after the load, so a tree given up halfway has to be removed completely.
        const std::size_t before = World::ObjectCount();
        EXPECT_EQ(PrefabReader::Read(c.json, "bad"), nullptr) << c.name;
        EXPECT_EQ(World::ObjectCount(), before) << c.name << ": a failed load leaves no objects";
        // Has to be an ASSERT, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.name << ": " << errors[0];
    }
}
