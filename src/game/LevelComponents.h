#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace brenlow::ui {
class EraserCursor;
class PointerDownElement;
}  // namespace brenlow::ui

namespace brenlow::game {

class DrawLineMouseDrag;

/// Registers the level scene components (scene manager, items, idle animation), the stroke feedback
/// components and the drawing area with the field names level prefabs use.
void RegisterLevelComponents();

/// The stroke line and the cursor picture made by BuildStrokeFeedback.
struct StrokeFeedback {
    /// The line that follows the finger.
    DrawLineMouseDrag* line = nullptr;
    /// The picture under the finger.
    ui::EraserCursor* cursor = nullptr;
};

/// Builds the stroke line and the cursor under `parent`, drawn through `gameCam` above every level
/// item and sized for a level `sceneWidth` world units wide, driven by the drawing area `area`.
StrokeFeedback BuildStrokeFeedback(engine::Transform* parent, engine::Camera* gameCam, ui::PointerDownElement* area,
                                   float sceneWidth = 512);

}  // namespace brenlow::game
