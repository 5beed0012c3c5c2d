#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "ui/BonusSceneDialogPosType.h"

namespace engine {
class Canvas;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace brenlow::ui {

class BoosterHintBtn;
class InfoPopupScreen;
class NeedLoadLevelScreen;
class PreloaderScreen;
class RateGameScreen;

/// The one object of the main scene through which start-up, play and content loading reach the
/// screens. Every operation is class-wide and works on the live instance; without one it logs a
/// line and calls its callback at once, so no caller waits forever. Every screen and panel of
/// UIScreenRegistry is reached by its type through Get<T>().
class UIManager : public engine::Behaviour {
public:
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    /// The live instance, or null.
    static UIManager* Instance() { return instance.Get(); }

    /// The game's interface canvas.
    engine::Ref<engine::Canvas> canvasGameUI;
    /// The in-level panels shown at a level start.
    engine::Ref<engine::GameObject> gameUiPanelDefault;
    /// The root object of each UIScreenRegistry row's screen, in row order.
    std::vector<engine::Ref<engine::GameObject>> screens;
    /// The hint button's rectangle.
    engine::Ref<engine::RectTransform> hintBtnRT;
    /// The large check mark.
    engine::Ref<engine::GameObject> finalCheckMark;
    /// The hint prompt panel.
    engine::Ref<engine::GameObject> HintPanelGO;
    /// The celebration layer of a solved level.
    engine::Ref<engine::GameObject> ConfettiScreen;

    /// The screen or panel of the UIScreenRegistry row for T, or null (with an error line when no
    /// screen manager lives or no row has T).
    template <class T>
    static T* Get() {
        return Find<T>("Get");
    }

    /// The hint button component on `hintBtnRT`, or null.
    static BoosterHintBtn* GetBoosterHintBtn();
    /// Switches the touch blocker on or off.
    static void ScreenBlockerEnable(bool enable);
    /// Shows a speech bubble.
    static void ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType, int group);
    /// Hides the speech bubble.
    static void HideBubble();
    /// Hides the hint prompt while a hint is being used.
    static void ActivateHintState();
    /// Fades the hint prompt in.
    static void ShowHintPanel(Action complete);
    /// Hides the hint prompt at once.
    static void HideHintPanel();
    /// Plays the large check mark.
    static void ShowFinalCheckMark(Action complete);
    /// Fades the hint prompt out and shows the celebration layer.
    static void ShowCompleteLevelState(Action complete);
    /// Back to the level-start look: no celebration, no check mark, the panels shown.
    static void ShowStartLevelStateDefault();
    /// Shows the next-level panel; `complete` runs after the tap, once the celebration is gone.
    static void ShowNextLevelState(Action complete);
    /// Hides the next-level panel at once.
    static void HideNextLevelState();
    /// Enables or disables the interface canvas.
    static void ActivateGameCamAndCanvas(bool activate);
    /// Shows the daily hint popup; its get button runs `complete`.
    static void ShowDailyHintScreen(Action complete);
    /// The "level needs a download" popup (Get<NeedLoadLevelScreen>()).
    static NeedLoadLevelScreen* GetNeedLoadLevelScreen();
    /// The rate-the-game popup (Get<RateGameScreen>()).
    static RateGameScreen* GetRateGameScreen();
    /// The preloader (Get<PreloaderScreen>()).
    static PreloaderScreen* GetPreloaderScreen();
    /// The information popup (Get<InfoPopupScreen>()).
    static InfoPopupScreen* GetInfoPopupScreen();
    /// Hides the pre-start screen if it still exists; else calls back at once.
    static void HideGamePrestartScreen(Action complete);
    /// Moves the pre-start bar if the screen still exists.
    static void GamePrestartScreenSetProgress(float curVal, float nextVal);
    /// Covers the screen (instant).
    static void ShowFader(Action complete);
    /// Uncovers the screen with a fade.
    static void HideFader(Action complete);
    /// Covers the screen in this very frame.
    static void ShowFaderNow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static UIManager* Live(const char* operation);
    static engine::Component* ScreenOf(std::type_index type, const char* operation);
    template <class T>
    static T* Find(const char* operation) {
        return static_cast<T*>(ScreenOf(typeid(T), operation));
    }

    static inline engine::Ref<UIManager> instance;
};

}  // namespace brenlow::ui
