#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace brenlow::ui {

class PointerDownElement;

/// The picture that rides under the finger while it is down on the drawing area.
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
    void Update() override;
    void OnDestroy() override;

private:
    void onDown();

    bool mBtnDown = false;
};

}  // namespace brenlow::ui
