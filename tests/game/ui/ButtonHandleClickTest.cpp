/*
 * Puts a button and a tap reporter on the same image and sends both the same pointer presses, to
 * show where their counts agree and where they part.
 */
#include <gtest/gtest.h>

#include "engine/ui/UITestSupport.h"
#include "engine/ui/Button.h"
#include "ui/ButtonHandleClick.h"

namespace {

class ButtonHandleClickTest : public quarrow::test::UIFixture {};

}  // namespace

// The tap reporter counts completed taps whether or not the button on the same object takes them.
TEST_F(ButtonHandleClickTest, ReportsEveryCompletedTapEvenOnAButtonThatIsNotInteractable) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* star = MakeImage(canvas->GetTransform(), "star", {100, 100, 200, 200});
    auto* button = star->GetGameObject()->AddComponent<engine::Button>();
    auto* taps = star->GetGameObject()->AddComponent<brenlow::ui::ButtonHandleClick>();
    int reported = 0, clicked = 0;
    taps->OnClickEvent.Add(&reported, [&reported] { ++reported; });
    button->onClick.Add(&clicked, [&clicked] { ++clicked; });

    struct Case {
        const char* name;
        bool interactable;
        engine::Vector2 down, up;
        int reported, clicked;
    };
    // Only the locked button separates the two counts. In the last row the release lands 400 away
    // on both axes, off the star, so neither side counts it.
    const Case cases[] = {
        {"interactable tap", true, {100, 100}, {100, 100}, 1, 1},
        {"tap on a locked button", false, {100, 100}, {100, 100}, 1, 0},
        {"press dragged off before release", false, {100, 100}, {500, 500}, 0, 0},
    };
    for (const Case& c : cases) {
        // The listeners stay attached for the whole loop, so without this reset each row would add
        // to the totals of the one before.
        reported = clicked = 0;
        button->SetInteractable(c.interactable);
        Tap(c.down, c.up);
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(clicked, c.clicked) << c.name;
    }
}
