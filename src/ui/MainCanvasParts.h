#pragma once

#include <vector>

#include "ui/UIScreenRegistry.h"

namespace engine {
class Button;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace brenlow::ui {

class BackActionRouter;
class BoosterHintBtn;
class FinalCheckMark;
class HintPanel;
class MainCanvas;
class UIManager;

/// What the main canvas is made of, for wiring and tests: the level frame the builder lays out itself,
/// and the screens and panels of UIScreenRegistry, one per row, reached by type.
struct MainCanvasParts {
    engine::GameObject* root = nullptr;            ///< the canvas object (MainCanvas, UIManager)
    MainCanvas* mainCanvas = nullptr;              ///< the canvas component
    UIManager* manager = nullptr;                  ///< the screen manager
    BackActionRouter* backRouter = nullptr;        ///< the platform's back action: closes the top popup
    engine::GameObject* gameUi = nullptr;          ///< the in-level panels (top and bottom)
    engine::RectTransform* topPanel = nullptr;     ///< level caption, settings, hint button
    engine::RectTransform* bottomPanel = nullptr;  ///< hint prompt and banner room
    engine::RectTransform* pictureArea = nullptr;  ///< the space between the panels
    engine::Button* settingsButton = nullptr;      ///< the gear; opens the settings popup
    BoosterHintBtn* hintButton = nullptr;          ///< the hint button with its badges
    HintPanel* hintPanel = nullptr;                ///< the hint prompt
    FinalCheckMark* checkMark = nullptr;           ///< the large check mark
    engine::GameObject* confetti = nullptr;        ///< the celebration layer
    /// The screen of each UIScreenRegistry row, in row order.
    std::vector<engine::Component*> screens;

    /// The screen of the row for T, or null (no such row, or the canvas is not built).
    template <class T>
    T* Get() const {
        const int index = UIScreenRegistry::IndexOf<T>();
        if (index < 0 || index >= static_cast<int>(screens.size())) return nullptr;
        return static_cast<T*>(screens[static_cast<std::size_t>(index)]);
    }
};

}  // namespace brenlow::ui
