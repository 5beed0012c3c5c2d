/*
 * Moves this component's own object to the touched world point and switches the separate picture
 * object on and off. A press shows the picture and places it, drags move it, and the release hides
 * it.
 */
#include "game/EraserCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "ui/PointerDownElement.h"

namespace brenlow::ui {

void EraserCursor::Awake() {
    if (PointerDownElement* area = backBtn.Get()) {
        mDownConnection = area->OnDownEvent.Connect(this, &EraserCursor::onDown);
        mDragConnection = area->OnDragEvent.Connect(this, &EraserCursor::onDrag);
        mUpConnection = area->OnUpEvent.Connect(this, &EraserCursor::onUp);
    }
}

void EraserCursor::onDown(const engine::PointerEventData& pointer) {
    mBtnDown = true;
    if (engine::GameObject* img = CursorImgGO.Get()) img->SetActive(true);
    follow(pointer.position);
}

void EraserCursor::onDrag(const engine::PointerEventData& pointer) {
    // A drag counts only between a press and its release, so a late report can't move the hidden
    // cursor.
    if (mBtnDown) follow(pointer.position);
}

void EraserCursor::onUp(const engine::PointerEventData& /*pointer*/) {
    // A press and release within one frame (a quick tap) ends with the picture gone as well.
    mBtnDown = false;
    if (engine::GameObject* img = CursorImgGO.Get()) img->SetActive(false);
}

void EraserCursor::follow(engine::Vector2 screen) {
    const engine::Camera* cam = gameCam.Get();
    if (!cam) return;
    engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Whatever depth the camera conversion gives, the cursor is kept on the world plane z = 0.
    w.z = 0;
    GetTransform()->SetPosition(w);
}

}  // namespace brenlow::ui
