/*
 * Connects three switches to the visibility of parts of the interface. Start copies the stored
 * states into the toggles and connects them; from then on a toggle change runs its setter, which
 * stores the state and passes the objects to Show. Closing only deactivates the panel, so stored
 * states and hidden objects stay as they are.
 */
#include "debug/DebugDisableOptionsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

namespace brenlow::debug {

DebugDisableOptionsPanel* DebugDisableOptionsPanel::sInstance = nullptr;

namespace {

// Hidden behind a canvas group of its own, not deactivated: what it hides keeps running (a hint
// prompt fading in, a gear spinning) and shows as it then is once switched back on.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    engine::GameObject* g = go.Get();
    if (!g) return;
    auto* veil = g->GetComponent<engine::CanvasGroup>();
    if (!veil) {
        // An object without a group already counts as shown, so none is added for that.
        if (shown) return;
        veil = g->AddComponent<engine::CanvasGroup>();
    }
    veil->SetAlpha(shown ? 1.0f : 0.0f);
    veil->interactable = shown;
    // Transparency alone would leave an unseen button clickable, so input is switched off along
    // with it.
    veil->blocksRaycasts = shown;
}

}  // namespace

void DebugDisableOptionsPanel::Awake() { sInstance = this; }

void DebugDisableOptionsPanel::OnDestroy() {
    // Another panel's Awake may have taken the pointer over; only the current holder clears it.
    if (sInstance == this) sInstance = nullptr;
}

void DebugDisableOptionsPanel::Start() {
    if (engine::Toggle* t = tgUI.Get()) {
        // Set silently and before connecting, so showing the stored state does not run the setter.
        t->SetIsOnWithoutNotify(mUIEnabled);
        mUIChange = t->onValueChanged.Connect(this, &DebugDisableOptionsPanel::SetUIEnabled);
    }
    if (engine::Toggle* t = tgDescr.Get()) {
        t->SetIsOnWithoutNotify(mDesctiptionEnabled);
        mDescrChange = t->onValueChanged.Connect(this, &DebugDisableOptionsPanel::SetDescriptionEnabled);
    }
    if (engine::Toggle* t = tgLevel.Get()) {
        t->SetIsOnWithoutNotify(mLevelEnabled);
        mLevelChange = t->onValueChanged.Connect(this, &DebugDisableOptionsPanel::SetLevelEnabled);
    }
    if (engine::Button* b = closeBtn.Get()) mClose = b->onClick.Connect(this, &DebugDisableOptionsPanel::Close);
}

void DebugDisableOptionsPanel::SetUIEnabled(bool enabled) {
    mUIEnabled = enabled;
    Show(hintBtnGO, enabled);
    Show(settingsPanelGO, enabled);
}

void DebugDisableOptionsPanel::SetDescriptionEnabled(bool enabled) {
    mDesctiptionEnabled = enabled;
    Show(descrTextGO, enabled);
}

void DebugDisableOptionsPanel::SetLevelEnabled(bool enabled) {
    mLevelEnabled = enabled;
    Show(levelTextGO, enabled);
}

void DebugDisableOptionsPanel::Close() { GetGameObject()->SetActive(false); }

}  // namespace brenlow::debug
