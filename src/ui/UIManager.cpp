#include "ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/BoosterHintBtn.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinalCheckMark.h"
#include "ui/GamePrestartScreen.h"
#include "ui/GlobalBackground.h"
#include "ui/HintBubblesPanel.h"
#include "ui/HintPanel.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/NextLevelScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"

namespace brenlow::ui {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
void Call(const UIManager::Action& a) {
    if (a) a();
}
}  // namespace

void UIManager::Awake() {
    instance = this;
    if (NextLevelScreen* next = nextlevelScreen.Get()) next->GetGameObject()->SetActive(false);
    SetActive(ConfettiScreen, false);
    SetActive(finalCheckMark, false);
    SetActive(HintPanelGO, false);
}

void UIManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

UIManager* UIManager::Live(const char* operation) {
    UIManager* m = instance.Get();
    if (!m) engine::Log::Error(std::string("[UIManager::") + operation + "] no screen manager in the scene");
    return m;
}

BoosterHintBtn* UIManager::GetBoosterHintBtn() {
    UIManager* m = Live("GetBoosterHintBtn");
    engine::RectTransform* rt = m ? m->hintBtnRT.Get() : nullptr;
    return rt ? rt->GetComponent<BoosterHintBtn>() : nullptr;
}

void UIManager::ScreenBlockerEnable(bool enable) {
    if (UIManager* m = Live("ScreenBlockerEnable")) SetActive(m->m_ScreenBlocker, enable);
}

void UIManager::ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType, int group) {
    UIManager* m = Live("ShowBubble");
    if (HintBubblesPanel* p = m ? m->hintBubblesPanel.Get() : nullptr) p->ShowBubble(text, worldPos, posType, group);
}

void UIManager::HideBubble() {
    UIManager* m = Live("HideBubble");
    if (HintBubblesPanel* p = m ? m->hintBubblesPanel.Get() : nullptr) p->HideBubble();
}

void UIManager::ActivateHintState() { HideHintPanel(); }

void UIManager::ShowHintPanel(Action complete) {
    UIManager* m = Live("ShowHintPanel");
    engine::GameObject* go = m ? m->HintPanelGO.Get() : nullptr;
    HintPanel* panel = go ? go->GetComponent<HintPanel>() : nullptr;
    if (!panel) {
        Call(complete);
        return;
    }
    panel->Show(std::move(complete));
}

void UIManager::HideHintPanel() {
    if (UIManager* m = Live("HideHintPanel")) SetActive(m->HintPanelGO, false);
}

void UIManager::ShowFinalCheckMark(Action complete) {
    UIManager* m = Live("ShowFinalCheckMark");
    engine::GameObject* go = m ? m->finalCheckMark.Get() : nullptr;
    FinalCheckMark* mark = go ? go->GetComponent<FinalCheckMark>() : nullptr;
    if (!mark) {
        Call(complete);
        return;
    }
    mark->ShowAnim(std::move(complete));
}

void UIManager::ShowCompleteLevelState(Action complete) {
    UIManager* m = Live("ShowCompleteLevelState");
    if (!m) {
        Call(complete);
        return;
    }
    engine::GameObject* go = m->HintPanelGO.Get();
    if (HintPanel* panel = go ? go->GetComponent<HintPanel>() : nullptr) {
        panel->Hide(std::move(complete));
    } else {
        Call(complete);
    }
    SetActive(m->ConfettiScreen, true);
}

void UIManager::ShowStartLevelStateDefault() {
    UIManager* m = Live("ShowStartLevelStateDefault");
    if (!m) return;
    SetActive(m->ConfettiScreen, false);
    SetActive(m->finalCheckMark, false);
    SetActive(m->gameUiPanelDefault, true);
}

void UIManager::ShowNextLevelState(Action complete) {
    UIManager* m = Live("ShowNextLevelState");
    NextLevelScreen* next = m ? m->nextlevelScreen.Get() : nullptr;
    if (!next) {
        Call(complete);
        return;
    }
    engine::Ref<engine::GameObject> confetti = m->ConfettiScreen;
    next->ShowPanel([confetti, complete = std::move(complete)] {
        SetActive(confetti, false);
        Call(complete);
    });
}

void UIManager::HideNextLevelState() {
    UIManager* m = Live("HideNextLevelState");
    if (NextLevelScreen* next = m ? m->nextlevelScreen.Get() : nullptr) next->HidePanel();
}

void UIManager::ActivateGameCamAndCanvas(bool activate) {
    UIManager* m = Live("ActivateGameCamAndCanvas");
    if (engine::Canvas* c = m ? m->canvasGameUI.Get() : nullptr) c->SetEnabled(activate);
}

void UIManager::ShowDailyHintScreen(Action complete) {
    UIManager* m = Live("ShowDailyHintScreen");
    DailyHintScreen* s = m ? m->dailyHintScreen.Get() : nullptr;
    if (!s) {
        Call(complete);
        return;
    }
    s->mGetCallback = std::move(complete);
    s->DoShow(nullptr);
}

NeedLoadLevelScreen* UIManager::GetNeedLoadLevelScreen() {
    UIManager* m = Live("GetNeedLoadLevelScreen");
    return m ? m->needLoadLevelScreen.Get() : nullptr;
}

RateGameScreen* UIManager::GetRateGameScreen() {
    UIManager* m = Live("GetRateGameScreen");
    return m ? m->rateGameScreenUI.Get() : nullptr;
}

PreloaderScreen* UIManager::GetPreloaderScreen() {
    UIManager* m = Live("GetPreloaderScreen");
    return m ? m->preloaderScreenUI.Get() : nullptr;
}

InfoPopupScreen* UIManager::GetInfoPopupScreen() {
    UIManager* m = Live("GetInfoPopupScreen");
    return m ? m->infoPopupScreenUI.Get() : nullptr;
}

void UIManager::HideGamePrestartScreen(Action complete) {
    if (GamePrestartScreen* s = GamePrestartScreen::Instance()) {
        s->Hide(std::move(complete));
    } else {
        Call(complete);
    }
}

void UIManager::GamePrestartScreenSetProgress(float curVal, float nextVal) {
    if (GamePrestartScreen* s = GamePrestartScreen::Instance()) s->SetProgressValue(curVal, nextVal);
}

void UIManager::ShowFader(Action complete) {
    UIManager* m = Live("ShowFader");
    GlobalBackground* f = m ? m->globalBack.Get() : nullptr;
    if (!f) {
        Call(complete);
        return;
    }
    f->Show(std::move(complete));
}

void UIManager::HideFader(Action complete) {
    UIManager* m = Live("HideFader");
    GlobalBackground* f = m ? m->globalBack.Get() : nullptr;
    if (!f) {
        Call(complete);
        return;
    }
    f->Hide(std::move(complete));
}

void UIManager::ShowFaderNow() {
    UIManager* m = Live("ShowFaderNow");
    if (GlobalBackground* f = m ? m->globalBack.Get() : nullptr) f->ShowNow();
}

}  // namespace brenlow::ui
