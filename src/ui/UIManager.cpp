/*
 * Gives class-wide calls a way to the live screen manager and from it to the screens. Awake stores
 * the instance; an operation then finds its target either through Live and one of the instance's
 * references, or through Find, which turns a type into a registry row and that row into an entry
 * of screens. Operations that take a callback pass it on to the panel found, or run it themselves
 * when there is none, so a sequence of steps goes on in a scene that lacks a panel. The pre-start
 * screen is the exception: it is reached through its own Instance.
 */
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
#include "ui/ScreenBlocker.h"
#include "ui/UIScreenRegistry.h"

namespace brenlow::ui {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
// An empty std::function throws when called, so an absent callback is skipped here.
void Call(const UIManager::Action& a) {
    if (a) a();
}
}  // namespace

void UIManager::Awake() {
    // Must come before Find, which looks the manager up through instance.
    instance = this;
    if (NextLevelScreen* next = Find<NextLevelScreen>("Awake")) next->GetGameObject()->SetActive(false);
    SetActive(ConfettiScreen, false);
    SetActive(finalCheckMark, false);
    SetActive(HintPanelGO, false);
}

void UIManager::OnDestroy() {
    // A newer manager may already have taken instance over; only the owner clears it.
    if (instance.Get() == this) instance = nullptr;
}

UIManager* UIManager::Live(const char* operation) {
    UIManager* m = instance.Get();
    if (!m) engine::Log::Error(std::string("[UIManager::") + operation + "] no screen manager in the scene");
    return m;
}

// Depends on screens being in the row order of UIScreenRegistry: the row index of the type is used
// directly as the index into the list.
engine::Component* UIManager::ScreenOf(std::type_index type, const char* operation) {
    UIManager* m = Live(operation);
    if (!m) return nullptr;
    const int index = UIScreenRegistry::IndexOf(type);
    if (index < 0) {
        engine::Log::Error(std::string("[UIManager::") + operation + "] no screen row for " + type.name());
        return nullptr;
    }
    // A list shorter than the registry, or an empty slot, gives null without a log line.
    if (static_cast<std::size_t>(index) >= m->screens.size()) return nullptr;
    engine::GameObject* go = m->screens[static_cast<std::size_t>(index)].Get();
    if (!go) return nullptr;
    for (const auto& component : go->Components()) {
        engine::Component& c = *component;
        // The exact dynamic type is compared, so a class derived from the requested one does not
        // match. A match is what makes the static_cast in Find valid.
        if (std::type_index(typeid(c)) == type) return &c;
    }
    return nullptr;
}

BoosterHintBtn* UIManager::GetBoosterHintBtn() {
    UIManager* m = Live("GetBoosterHintBtn");
    engine::RectTransform* rt = m ? m->hintBtnRT.Get() : nullptr;
    return rt ? rt->GetComponent<BoosterHintBtn>() : nullptr;
}

void UIManager::ScreenBlockerEnable(bool enable) {
    if (ScreenBlocker* b = Find<ScreenBlocker>("ScreenBlockerEnable")) b->GetGameObject()->SetActive(enable);
}

void UIManager::ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType, int group) {
    if (HintBubblesPanel* p = Find<HintBubblesPanel>("ShowBubble")) p->ShowBubble(text, worldPos, posType, group);
}

void UIManager::HideBubble() {
    if (HintBubblesPanel* p = Find<HintBubblesPanel>("HideBubble")) p->HideBubble();
}

void UIManager::ActivateHintState() { HideHintPanel(); }

void UIManager::ShowHintPanel(Action complete) {
    UIManager* m = Live("ShowHintPanel");
    engine::GameObject* go = m ? m->HintPanelGO.Get() : nullptr;
    HintPanel* panel = go ? go->GetComponent<HintPanel>() : nullptr;
    if (!panel) {
        // No panel to fade in: the caller's next step runs at once, within this call.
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
        // The callback goes to the hint panel, but the confetti does not wait for it: the layer is
        // switched on as soon as Hide returns.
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
    // Asking Find only when m is set keeps a missing manager to a single error line.
    NextLevelScreen* next = m ? Find<NextLevelScreen>("ShowNextLevelState") : nullptr;
    if (!next) {
        Call(complete);
        return;
    }
    // The reference is copied into the callback, so the later step needs neither m nor a live
    // manager; SetActive skips a reference that gives null.
    engine::Ref<engine::GameObject> confetti = m->ConfettiScreen;
    next->ShowPanel([confetti, complete = std::move(complete)] {
        SetActive(confetti, false);
        Call(complete);
    });
}

void UIManager::HideNextLevelState() {
    if (NextLevelScreen* next = Find<NextLevelScreen>("HideNextLevelState")) next->HidePanel();
}

void UIManager::ActivateGameCamAndCanvas(bool activate) {
    UIManager* m = Live("ActivateGameCamAndCanvas");
    // Only the canvas is switched; no camera is touched.
    if (engine::Canvas* c = m ? m->canvasGameUI.Get() : nullptr) c->SetEnabled(activate);
}

void UIManager::ShowDailyHintScreen(Action complete) {
    DailyHintScreen* s = Find<DailyHintScreen>("ShowDailyHintScreen");
    if (!s) {
        Call(complete);
        return;
    }
    s->Show(std::move(complete));
}

NeedLoadLevelScreen* UIManager::GetNeedLoadLevelScreen() {
    return Find<NeedLoadLevelScreen>("GetNeedLoadLevelScreen");
}

RateGameScreen* UIManager::GetRateGameScreen() {
    return Find<RateGameScreen>("GetRateGameScreen");
}

PreloaderScreen* UIManager::GetPreloaderScreen() {
    return Find<PreloaderScreen>("GetPreloaderScreen");
}

InfoPopupScreen* UIManager::GetInfoPopupScreen() {
    return Find<InfoPopupScreen>("GetInfoPopupScreen");
}

void UIManager::HideGamePrestartScreen(Action complete) {
    // Looked up through the screen itself, so this works without a live UIManager too.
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
    GlobalBackground* f = Find<GlobalBackground>("ShowFader");
    if (!f) {
        Call(complete);
        return;
    }
    f->Show(std::move(complete));
}

void UIManager::HideFader(Action complete) {
    GlobalBackground* f = Find<GlobalBackground>("HideFader");
    if (!f) {
        Call(complete);
        return;
    }
    f->Hide(std::move(complete));
}

void UIManager::ShowFaderNow() {
    if (GlobalBackground* f = Find<GlobalBackground>("ShowFaderNow")) f->ShowNow();
}

}  // namespace brenlow::ui
