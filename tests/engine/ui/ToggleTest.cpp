/*
 * Taps toggles through the shared UI fixture and checks their on state, their check graphic and
 * their change callback, first alone and then under a group. SetUp lets the base fixture reset the
 * engine before it makes the canvas that the toggles hang from. Rects are given in canvas units
 * and taps in screen pixels, half as large.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/ToggleGroup.h"

using engine::Toggle;

namespace {

class ToggleTest : public quarrow::test::UIFixture {
protected:
    Toggle* MakeToggle(const char* name, float x) {
        engine::Image* box = MakeImage(canvas->GetTransform(), name, {x, 100, 100, 100});
        auto* t = box->GetGameObject()->AddComponent<Toggle>();
        t->graphic = MakeFullImage(box->GetTransform(), std::string(name) + "-check");
        return t;
    }
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(ToggleTest, ClickFlipsAndShowsTheGraphicOnlyWhenOn) {
    Toggle* t = MakeToggle("t", 100);
    std::vector<bool> seen;
    t->onValueChanged.Add(&seen, [&seen](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->graphic->Enabled());
    // The box spans units 100..200, so pixels 50..100, and this hits its middle.
    Tap({75, 75});
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(t->graphic->Enabled());
    Tap({75, 75});
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Changes the state and the graphic but must leave seen at two entries.
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(t->graphic->Enabled());
    t->SetInteractable(false);
    Tap({75, 75});
    EXPECT_FALSE(t->IsOn());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    auto* group = canvas->GetGameObject()->AddComponent<engine::ToggleGroup>();
    Toggle* a = MakeToggle("a", 100);
    Toggle* b = MakeToggle("b", 300);
    a->group = group;
    b->group = group;
    // Toggles start on, so b goes off first to leave a as the one the tap must displace.
    b->SetIsOn(false);
    Tap({175, 75});  // b
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    Tap({175, 75});  // b again: the last one on stays on
    EXPECT_TRUE(b->IsOn());
    group->allowSwitchOff = true;
    Tap({175, 75});
    EXPECT_FALSE(b->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
