#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;

class SelectableTest : public quarrow::test::UIFixture {};

TEST_F(SelectableTest, TheTintFollowsTheGroupsAboveAsTheHierarchyChanges) {
    engine::Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas->GetTransform(), "panel", {0, 0, 400, 400});
    GameObject* other = MakeRect(canvas->GetTransform(), "other", {400, 0, 400, 400});
    engine::Image* image = MakeImage(panel->GetTransform(), "button", {10, 10, 100, 100});
    auto* button = image->GetGameObject()->AddComponent<engine::Button>();
    const Color disabled = button->disabledColor, normal = button->normalColor;
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);

    // A group added above locks it; switching the group's fields is seen without any change of hierarchy.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), disabled);
    group->interactable = true;
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);
    group->interactable = false;
    group->SetEnabled(false);
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);
    group->SetEnabled(true);

    // A group that ignores its parents shields it from the locked one above.
    auto* own = image->GetGameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);
    engine::DestroyImmediate(own);
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), disabled);

    // Moved out from under the group, and the group destroyed: the button sees its new place.
    image->GetTransform()->SetParent(other->GetTransform(), false);
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);
    image->GetTransform()->SetParent(panel->GetTransform(), false);
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), disabled);
    engine::DestroyImmediate(group);
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), normal);
}

TEST_F(SelectableTest, TheHierarchyVersionMovesOnlyWhenTheHierarchyChanges) {
    engine::Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas->GetTransform(), "panel", {0, 0, 400, 400});
    panel->AddComponent<CanvasGroup>();
    auto* button = MakeImage(panel->GetTransform(), "button", {10, 10, 100, 100})->GetGameObject()->AddComponent<engine::Button>();
    button->RefreshTint();
    // Steady frames change nothing in the hierarchy, so the cached groups serve.
    const std::uint64_t version = engine::World::StructureVersion();
    for (int i = 0; i < 10; ++i) button->RefreshTint();
    EXPECT_EQ(engine::World::StructureVersion(), version);
    // Every change of the hierarchy moves the version on.
    GameObject* extra = GameObject::Create("extra");
    EXPECT_GT(engine::World::StructureVersion(), version);
    const std::uint64_t afterCreate = engine::World::StructureVersion();
    extra->GetTransform()->SetParent(panel->GetTransform(), false);
    EXPECT_GT(engine::World::StructureVersion(), afterCreate);
    const std::uint64_t afterMove = engine::World::StructureVersion();
    engine::DestroyImmediate(extra);
    EXPECT_GT(engine::World::StructureVersion(), afterMove);
}

}  // namespace
