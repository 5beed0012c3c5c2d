#include "debug/AnimatedCursor.h"

#include "debug/IAnimatedCursorPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::debug {

void AnimatedCursor::Awake() {
    mRt = dynamic_cast<engine::RectTransform*>(GetGameObject()->GetTransform());
    for (IAnimatedCursorPart* part : GetGameObject()->GetComponentsInChildren<IAnimatedCursorPart>(true)) {
        if (const auto* object = dynamic_cast<const engine::Object*>(part)) mAnimatedParts.push_back(object->Id());
    }
    // Unseen until the pointer has been somewhere: the last known position starts at the corner.
    auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    group->blocksRaycasts = false;
    group->interactable = false;
}

void AnimatedCursor::OnEnable() { engine::Input::SetCursorVisible(false); }

// Without the drawn cursor the player needs the system's pointer back.
void AnimatedCursor::OnDisable() { engine::Input::SetCursorVisible(true); }

void AnimatedCursor::SetParts(CursorStates state) {
    for (engine::ObjectId id : mAnimatedParts) {
        if (auto* part = dynamic_cast<IAnimatedCursorPart*>(engine::Object::Find(id))) part->SetState(state);
    }
}

void AnimatedCursor::Update() {
    // OnEnable hides the system pointer once; this hides it again if anything has shown it since.
    if (engine::Input::CursorVisible()) engine::Input::SetCursorVisible(false);
    if (!mSeenPointer && !engine::Input::FrameEvents().empty()) {
        mSeenPointer = true;
        if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    }
    if (mRt) {
        const engine::Canvas* canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
        const engine::Rect area = canvas ? canvas->PixelRect() : engine::Rect{};
        const engine::Vector2 pointer = engine::Input::PointerPosition();
        // Pointer pixels become canvas units: with the area starting at 0 and a scale of 0.5,
        // pixel 540 lands at 1080.
        mRt->SetAnchoredPosition({(pointer.x - area.x) / scale, (pointer.y - area.y) / scale});
    }
    // Press goes before release, so a click within one frame ends in Idle.
    if (engine::Input::PointerPressedThisFrame()) SetParts(CursorStates::Down);
    if (engine::Input::PointerReleasedThisFrame()) SetParts(CursorStates::Idle);
}

}  // namespace brenlow::debug
