#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
struct PointerEventData;
}  // namespace engine

namespace brenlow::ui {

class PointerDownElement;

/// The picture that rides under the finger while it is down on the drawing area; it follows the
/// drawing area's down, drag and up reports.
class EraserCursor : public engine::Behaviour {
public:
    /// The cursor picture object, shown from a press until the finger lifts.
    engine::Ref<engine::GameObject> CursorImgGO;
    /// The touch area whose press shows the cursor.
    engine::Ref<PointerDownElement> backBtn;
    /// Converts touch positions to world points.
    engine::Ref<engine::Camera> gameCam;

    /// True while the finger is down.
    bool BtnDown() const { return mBtnDown; }

protected:
    void Awake() override;

private:
    void onDown(const engine::PointerEventData& pointer);
    void onDrag(const engine::PointerEventData& pointer);
    void onUp(const engine::PointerEventData& pointer);
    void follow(engine::Vector2 screen);

    bool mBtnDown = false;
    engine::EventConnection mDownConnection;
    engine::EventConnection mDragConnection;
    engine::EventConnection mUpConnection;
};

}  // namespace brenlow::ui
