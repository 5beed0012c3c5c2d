/*
 * Checks a button's click listeners, tints and enabled states by feeding pointer input through the
 * event system. The fixture builds a canvas with one image and puts a Button on its object; tests
 * then tap that image or send single pointer frames, and look at the listeners' log, a counter or
 * the image's tint.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"

namespace {

class ButtonTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        // The rectangle is in canvas units, two to a pixel on this screen, so the image covers
        // pixels 50..150 and a tap at (100, 100) hits its centre.
        image = MakeImage(canvas->GetTransform(), "button", {100, 100, 200, 200});
        button = image->GetGameObject()->AddComponent<engine::Button>();
    }
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
};

// Object and method together identify a listener, so removal takes the same pair that was added.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnClick() { log->push_back(name); }
};

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
    std::vector<std::string> log;
    Listener first{&log, "first"}, second{&log, "second"};
    button->onClick.Add(&first, &Listener::OnClick);
    button->onClick.Add(&second, &Listener::OnClick);
    button->onClick.Add(&first, &Listener::OnClick);  // the same identity again: still once
    Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    EXPECT_TRUE(button->onClick.Remove(&first, &Listener::OnClick));
    Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    log.clear();
    // Removing a listener that is already gone reports false and leaves the second one in place.
    EXPECT_FALSE(button->onClick.Remove(&first, &Listener::OnClick));
    button->onClick.Remove(&second, &Listener::OnClick);
    Tap({100, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, ListenerRemovingItselfDuringAClick) {
    int calls = 0;
    // The address of the counter is the listener's key. Removing it during its own call must not
    // upset the running dispatch, and the second tap must find no listener.
    button->onClick.Add(&calls, [this, &calls] {
        ++calls;
        button->onClick.Remove(&calls);
    });
    Tap({100, 100});
    Tap({100, 100});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, PressedAndDisabledTints) {
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->disabledColor = {1, 1, 1, 0.25f};
    button->RefreshTint();
    EXPECT_EQ(image->Tint(), button->normalColor);
    // The flags are held, went down and went up in this frame, followed by the position in pixels.
    events.Process({true, true, false, {100, 100}});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->Tint(), button->pressedColor);
    events.Process({false, false, true, {100, 100}});
    EXPECT_EQ(image->Tint(), button->normalColor);
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), button->disabledColor);
    // The tint multiplies the image's own colour, which stays as set.
    image->color = {1, 0, 0, 0.8f};
    // 0.8 from the image times 0.25 from the disabled tint is 0.2.
    EXPECT_FLOAT_EQ(image->FinalColor(1).a, 0.2f);
    EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 0.8f}));
}

TEST_F(ButtonTest, InactiveOrDisabledButtonDoesNotClick) {
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });
    button->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    image->GetGameObject()->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    // Switching the button or its object off does not drop listeners: the one added at the start
    // fires again here.
    image->GetGameObject()->SetActive(true);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
