/*
 * Connects pointer input and canvas drawing to the frame loop and the render pipeline. Once
 * installed, the Input phase hook begins the input frame and hands each pointer change to the
 * current event system, while the pipeline gets its canvas commands from UIRenderer::Collect.
 */
#include "engine/ui/UI.h"

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/detail/UIRenderer.h"

namespace engine {

namespace {

void InputHook(void*) { UI::ProcessInput(); }

}  // namespace

void UI::Install() {
    Input::Install();
    FrameLoop::AddHook(FramePhase::Input, &InputHook);
    RenderPipeline::SetCanvasCollector(&UIRenderer::Collect);
}

void UI::Uninstall() {
    FrameLoop::RemoveHook(FramePhase::Input, &InputHook);
    RenderPipeline::SetCanvasCollector(nullptr);
}

void UI::ProcessInput() {
    Input::BeginFrame();
    EventSystem& system = EventSystem::Current();
    const auto& frameEvents = Input::FrameEvents();
    if (frameEvents.empty()) {
        // A frame without changes still gives the event system one step, with the current held
        // state and position.
        system.Process({Input::PointerHeld(), false, false, Input::PointerPosition()});
        return;
    }
    // Every change in order, so a press and release within one frame still make a click where they happened.
    for (const PointerEvent& e : frameEvents) {
        PointerInput in;
        in.position = e.position;
        in.held = e.down;
        in.pressedThisFrame = e.kind == PointerEvent::Kind::Press;
        in.releasedThisFrame = e.kind == PointerEvent::Kind::Release;
        system.Process(in);
    }
}

}  // namespace engine
