#pragma once

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class BoosterHintBtn;
class DailyHintScreen;
class FinalCheckMark;
class GamePrestartScreen;
class GlobalBackground;
class HintBubblesPanel;
class HintPanel;
class InfoPopupScreen;
class MainCanvas;
class NeedLoadLevelScreen;
class NextLevelScreen;
class OptionsScreen;
class PreloaderScreen;
class RateGameScreen;
class UIManager;

/// Builds the game's screens as object trees, one function per screen; the one place that shows
/// what each screen is made of and where it sits on the 1080×1920 reference canvas.
class UIScreenBuilder {
public:
    /// What the main canvas is made of, for wiring and tests.
    struct MainCanvasParts {
        engine::GameObject* root = nullptr;             ///< the canvas object (MainCanvas, UIManager)
        MainCanvas* mainCanvas = nullptr;               ///< the canvas component
        UIManager* manager = nullptr;                   ///< the screen manager
        engine::RectTransform* topPanel = nullptr;      ///< level caption, settings, hint button
        engine::RectTransform* bottomPanel = nullptr;   ///< hint prompt and banner room
        engine::RectTransform* pictureArea = nullptr;   ///< the space between the panels
        engine::Button* settingsButton = nullptr;       ///< the gear; opens the settings popup
        BoosterHintBtn* hintButton = nullptr;           ///< the hint button with its badges
        HintPanel* hintPanel = nullptr;                 ///< the hint prompt
        FinalCheckMark* checkMark = nullptr;            ///< the large check mark
        engine::GameObject* confetti = nullptr;         ///< the celebration layer
        NextLevelScreen* nextLevel = nullptr;           ///< the next-level panel
        HintBubblesPanel* bubbles = nullptr;            ///< the speech bubbles
        GlobalBackground* fader = nullptr;              ///< the fader
        PreloaderScreen* preloader = nullptr;           ///< the level-change preloader
        InfoPopupScreen* infoPopup = nullptr;           ///< the information popup
        RateGameScreen* rateGame = nullptr;             ///< the rate-the-game popup
        OptionsScreen* options = nullptr;               ///< the settings popup
        DailyHintScreen* dailyHint = nullptr;           ///< the daily hint popup
        NeedLoadLevelScreen* needLoad = nullptr;        ///< the "level needs a download" popup
        engine::GameObject* blocker = nullptr;          ///< the touch blocker
    };

    /// Builds the main canvas with every screen, wires the screen manager and wakes it all at once
    /// (every field is set before any Awake runs).
    static MainCanvasParts BuildMainCanvas(engine::Transform* parent = nullptr);
    /// Builds the pre-start screen as its own root canvas drawn over everything; it loads `sceneToLoad`
    /// on its first frame (empty: loads nothing).
    static GamePrestartScreen* BuildPrestartScreen(const std::string& sceneToLoad = "main");
    /// A stand-in for a level between the panels (screens without a level scene): the picture files
    /// `<prefix>_bg.svg` and, over it, `<prefix>_region.svg`. Returns the background image.
    static engine::Image* BuildPictureStandIn(const MainCanvasParts& parts, const std::string& picturePrefix);
};

}  // namespace brenlow::ui
