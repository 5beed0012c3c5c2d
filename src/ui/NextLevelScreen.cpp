#include "ui/NextLevelScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void NextLevelScreen::Awake() {
    mCG = GetComponent<engine::CanvasGroup>();
    if (engine::Button* b = btn.Get()) {
        b->onClick.Clear();
        b->onClick.Add(this, &NextLevelScreen::onClick);
    }
}

void NextLevelScreen::OnDestroy() {
    kill();
    if (engine::Button* b = btn.Get()) b->onClick.Remove(this, &NextLevelScreen::onClick);
}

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
    mClickCallback = nullptr;
    if (callback) callback();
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
