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
class EraseSoundPlayer;
class StrokeResultFeedback;

/// Registers the level scene components (scene manager, items, idle animation), the stroke feedback
/// components and the drawing area with the field names level prefabs use.
void RegisterLevelComponents();

/// The stroke line, the cursor picture, the stroke's noise and what tells the player the stroke's
/// result, made by BuildStrokeFeedback.
struct StrokeFeedback {
    /// The line that follows the finger.
    DrawLineMouseDrag* line = nullptr;
    /// The picture under the finger.
    ui::EraserCursor* cursor = nullptr;
    /// The noise that follows the finger's movement.
    EraseSoundPlayer* noise = nullptr;
    /// The check marks on touched targets and the marks of a wrong stroke (attach it to each level).
    StrokeResultFeedback* result = nullptr;
};

/// Builds the stroke line, the cursor, the noise and the result marks under `parent`, drawn through
/// `gameCam` above every level item and sized for a level `sceneWidth` world units wide, driven by the
/// drawing area `area`. The small check marks are objects named "CheckMark", the cross where a wrong
/// stroke left the region "ExitMark", the rings around missed targets "MissPulse".
StrokeFeedback BuildStrokeFeedback(engine::Transform* parent, engine::Camera* gameCam, ui::PointerDownElement* area,
                                   float sceneWidth = 512);

}  // namespace brenlow::game
