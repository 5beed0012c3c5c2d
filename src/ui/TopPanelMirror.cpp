#include "ui/TopPanelMirror.h"

#include "engine/ui/RectTransform.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

using game::GlobalGameData;

namespace {

// Anchors and position of a button sitting at the left (side 0) or right (side 1) edge. Its pivot
// stays in its middle, where its press shrinks it to.
void PlaceAtEdge(engine::RectTransform* rt, float side, float inset) {
    if (!rt) return;
    rt->SetAnchorMin({side, 0.5f});
    rt->SetAnchorMax({side, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    const float fromEdge = inset + rt->Size().x * 0.5f;
    rt->SetAnchoredPosition({side == 0 ? fromEdge : -fromEdge, 0});
}

}  // namespace

void TopPanelMirror::Awake() {
    // Ends with the panel: a switch set after it is gone touches nothing.
    mSettingsChanged = GlobalGameData::OnSettingsChangedEvent.Connect(this, &TopPanelMirror::Apply);
    Apply();
}

void TopPanelMirror::Apply() {
    mMirrored = GlobalGameData::LeftHanded();
    PlaceAtEdge(settingsButtonRT.Get(), mMirrored ? 1.0f : 0.0f, inset);
    PlaceAtEdge(hintButtonRT.Get(), mMirrored ? 0.0f : 1.0f, inset);
}

}  // namespace brenlow::ui
