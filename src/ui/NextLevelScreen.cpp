/*
 * Builds the level-complete card and runs its cycle of showing, one tap and deactivation.
 * ShowPanel stores the caller's callback, locks the button and unlocks it when the tween
 * completes. The click handler locks it again, runs the callback and then deactivates the card if
 * it is still active. One handle, mSeq, serves both phases, so each kills what is running before
 * it starts its own tween.
 */
#include "ui/NextLevelScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/NextBtnIconIdleAnim.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

NextLevelScreen* NextLevelScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    using S = UIStyle;
    // The card sits over the bottom panel (the hint prompt is gone by then).
    engine::GameObject* card = L::Node(canvas, object, {0, 0}, {1, 0}, {0.5f, 0}, {0, S::kBannerHeight - 8},
                                       {-2 * S::kGap, 336});
    L::Sliced(card, "panel", L::kPanelBorder);
    card->AddComponent<engine::CanvasGroup>();
    // The text starts 72 from the card's left edge and ends kNextButton + 80 from the right one.
    // The button's left edge lies kNextButton + 48 from the right, which leaves a gap of 32
    // between them.
    engine::GameObject* title = L::Node(card->GetTransform(), "Title", {0, 0}, {1, 1}, {0, 0.5f}, {72, 4},
                                        {-72 - 56 - S::kNextButton - 24, 0});
    L::Label(title, S::HeadingFont(), S::kTitleSize, S::Ink(), engine::TextAnchor::MiddleLeft,
             L::Loca("key_level_complete"));
    engine::GameObject* next = L::Node(card->GetTransform(), "NextButton", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                       {-48 - S::kNextButton / 2, 4},
                                       {S::kNextButton, S::kNextButton});
    engine::Image* nextBack = L::Picture(next, "button_round_primary", true);
    auto* nextBtn = next->AddComponent<engine::Button>();
    nextBtn->targetGraphic = nextBack;
    L::PressFeedback(nextBtn);
    // The slot carries the fixed offset, because the idle animation resets the arrow's own
    // anchored position to {0, 0} and would wipe out an offset set there.
    engine::GameObject* arrowSlot = L::Centered(next->GetTransform(), "ArrowSlot", {-6, 6}, {136, 136});
    engine::GameObject* arrow = L::Centered(arrowSlot->GetTransform(), "Arrow", {0, 0}, {136, 136});
    L::Picture(arrow, "icons/next_arrow");
    arrow->AddComponent<NextBtnIconIdleAnim>();
    auto* screen = card->AddComponent<NextLevelScreen>();
    screen->btn = nextBtn;
    return screen;
}

void NextLevelScreen::Awake() {
    mCG = GetComponent<engine::CanvasGroup>();
    if (engine::Button* b = btn.Get()) {
        // Listeners already on the button are dropped here, so others that need the click must
        // connect later.
        b->onClick.Clear();
        mClick = b->onClick.Connect(this, &NextLevelScreen::onClick);
    }
}

void NextLevelScreen::OnDestroy() {
    kill();
}

// Repeats the lookup while the cached reference is empty, so callers do not depend on Awake having
// filled it.
engine::CanvasGroup* NextLevelScreen::group() {
    if (!mCG) mCG = GetComponent<engine::CanvasGroup>();
    return mCG.Get();
}

void NextLevelScreen::kill() {
    mSeq.Kill();
    mSeq = {};
}

void NextLevelScreen::ShowPanel(std::function<void()> onBtnClick) {
    kill();
    mClickCallback = std::move(onBtnClick);
    GetGameObject()->SetActive(true);
    if (engine::Button* b = btn.Get()) b->SetInteractable(false);
    engine::CanvasGroup* cg = group();
    if (!cg) {
        // With no group there is no fade whose completion could lift the lock, so it is lifted
        // here.
        if (engine::Button* b = btn.Get()) b->SetInteractable(true);
        return;
    }
    cg->SetAlpha(0);
    mSeq = UITweens::Fade(cg, 1.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([this] {
        mSeq = {};
        if (engine::Button* b = btn.Get()) b->SetInteractable(true);
    });
}

void NextLevelScreen::onClick() {
    if (engine::Button* b = btn.Get()) b->SetInteractable(false);
    // Taken out first: the callback may show the panel again with a new one.
    std::function<void()> callback = std::move(mClickCallback);
    // A moved-from std::function is valid but unspecified, so it is emptied explicitly.
    mClickCallback = nullptr;
    if (callback) callback();
    // The callback may already have deactivated this panel or a parent, and then nothing is left
    // to take down.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    kill();
    engine::CanvasGroup* cg = group();
    if (!cg) {
        GetGameObject()->SetActive(false);
        return;
    }
    mSeq = UITweens::Fade(cg, 1.0f, 0.2f).SetEase(engine::Ease::Linear).OnComplete([this] {
        mSeq = {};
        GetGameObject()->SetActive(false);
    });
}

void NextLevelScreen::HidePanel() { GetGameObject()->SetActive(false); }

}  // namespace brenlow::ui
