#include "game/EraserCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/PointerDownElement.h"

namespace brenlow::ui {

void EraserCursor::Awake() {
    if (PointerDownElement* area = backBtn.Get()) {
        area->OnDownEvent.Remove(this, &EraserCursor::onDown);
        area->OnDownEvent.Add(this, &EraserCursor::onDown);
    }
}

void EraserCursor::onDown() {
    mBtnDown = true;
    if (engine::GameObject* img = CursorImgGO.Get()) img->SetActive(true);
}

void EraserCursor::Update() {
    // A press and release within one frame (a quick tap) also ends with the finger up, so the picture
    // goes away then too rather than staying on screen until the next release.
    if (engine::Input::PointerReleasedThisFrame() && !engine::Input::PointerHeld()) {
        mBtnDown = false;
        if (engine::GameObject* img = CursorImgGO.Get()) img->SetActive(false);
    }
    if (!mBtnDown) return;
    const engine::Camera* cam = gameCam.Get();
    if (!cam) return;
    const engine::Vector2 p = engine::Input::PointerPosition();
    engine::Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
    w.z = 0;
    GetTransform()->SetPosition(w);
}

void EraserCursor::OnDestroy() {
    if (PointerDownElement* area = backBtn.Get()) area->OnDownEvent.Remove(this, &EraserCursor::onDown);
}

}  // namespace brenlow::ui
