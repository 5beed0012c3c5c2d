#pragma once

namespace engine {
class GameObject;
}

namespace brenlow::ui {
struct MainCanvasParts;
}

namespace brenlow::game {
class GamePlayController;
}

namespace brenlow::debug {

class DebugDisableOptionsPanel;
class DebugPanel;

/// Builds the tools of development builds (engine::Application::IsDevelopmentBuild); outside them it
/// builds nothing, so no trace of them exists.
class DebugTools {
public:
    DebugTools() = delete;

    /// The log file writer, kept across scene changes (the start-up scene builds it, so the file
    /// holds the process's log from its first frames).
    static void BuildLogFile();

    /// What BuildPanels made (all null outside development builds).
    struct Panels {
        engine::GameObject* canvas = nullptr;         ///< the debug canvas, over the game's canvases
        DebugPanel* panel = nullptr;                  ///< the level jump
        DebugDisableOptionsPanel* options = nullptr;  ///< the interface-hiding panel
    };
    /// The debug canvas with the debug panel (its opener "DebugBtn" under the top panel's gear, the
    /// level entry "InputField" and the jump button "RestartBtn") and the interface-hiding panel,
    /// which hides parts of the main canvas `parts`; the jump ends the level of `play`.
    static Panels BuildPanels(const ui::MainCanvasParts& parts, game::GamePlayController* play);
    /// The drawn cursor on a canvas of its own over everything, ads included; returns its canvas (null
    /// outside development builds).
    static engine::GameObject* BuildCursor();
    /// The sorting order of the cursor's canvas.
    static constexpr int kCursorCanvasOrder = 2000;
    /// The sorting order of the debug canvas: over the game and the pre-start screen, under the ads.
    static constexpr int kCanvasOrder = 800;
};

}  // namespace brenlow::debug
