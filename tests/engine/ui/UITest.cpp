/*
 * Runs the UI as installed in the engine: pointer events are queued on Input, handed over when the
 * frame loop runs, and end as button clicks; canvases likewise reach the render pipeline. Unlike
 * tests that tap the fixture's own event system, these use the shared current one, so it is reset
 * around each test along with Input.
 */
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"

namespace {

class UITest : public quarrow::test::UIFixture {
protected:
    // Leftover pointer state is cleared before the UI is installed, so no frame can see it.
    void SetUp() override {
        UIFixture::SetUp();
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        engine::UI::Install();
    }
    // Undoes SetUp in reverse, taking the UI out before the base fixture resets the engine.
    void TearDown() override {
        engine::UI::Uninstall();
        engine::EventSystem::Current().Reset();
        engine::Input::Reset();
        UIFixture::TearDown();
    }
};

TEST_F(UITest, QueuedPointerEventsClickThroughTheFrameLoop) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* image = MakeImage(canvas->GetTransform(), "button", {100, 100, 200, 200});
    auto* button = image->GetGameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });

    // The button covers pixels 50..150, so this is its middle. Nothing happens until a frame runs.
    engine::Input::QueuePointer({100, 100}, true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUI());
    engine::Input::QueuePointer({100, 100}, false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // Down and up within one frame still click, where they happened.
    engine::Input::QueuePointer({400, 400}, false);
    // Events are handled in queue order within the frame, so the press lands here and not at (400,
    // 400).
    engine::Input::QueuePointer({100, 100}, true);
    engine::Input::QueuePointer({100, 100}, false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUI());
    engine::Input::QueuePointer({400, 400}, false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUI());
}

TEST_F(UITest, PointerAlreadyHeldDoesNotPress) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* image = MakeImage(canvas->GetTransform(), "button", {100, 100, 200, 200});
    auto* button = image->GetGameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });
    engine::Input::QueuePointer({100, 100}, true);
    engine::FrameLoop::RunFrames(1);
    engine::EventSystem::Current().Reset();  // e.g. the screen changed under the finger
    // Input still holds the pointer down, but without a new press the button must not take it up,
    // so the release gives no click.
    engine::FrameLoop::RunFrames(2);
    engine::Input::QueuePointer({100, 100}, false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, CanvasesReachTheRenderPipeline) {
    engine::Canvas* canvas = MakeCanvas();
    MakeImage(canvas->GetTransform(), "a", {0, 0, 100, 100});
    const engine::DrawList& list = engine::RenderPipeline::Build();
    int images = 0;
    // Counts just the images, so other kinds of command in the list do not matter.
    for (const auto& c : list) images += c.kind == engine::DrawCommand::Kind::Image ? 1 : 0;
    EXPECT_EQ(images, 1);
}

}  // namespace
