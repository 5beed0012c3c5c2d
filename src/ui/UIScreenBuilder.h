#pragma once

#include <string>

#include "ui/MainCanvasParts.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class GamePrestartScreen;

/// Builds the game's canvases as object trees: the main canvas's level frame (top and bottom panels,
/// the picture area with the check mark and the celebration) laid out here, then every screen and
/// panel of UIScreenRegistry, and the pre-start screen.
class UIScreenBuilder {
public:
    /// What the main canvas is made of.
    using MainCanvasParts = ui::MainCanvasParts;

    /// Builds the main canvas with every screen, wires the screen manager and the rows, and wakes it
    /// all at once (every field is set before any Awake runs).
    static MainCanvasParts BuildMainCanvas(engine::Transform* parent = nullptr);
    /// Builds the pre-start screen as its own root canvas drawn over everything; it loads `sceneToLoad`
    /// on its first frame (empty: loads nothing).
    static GamePrestartScreen* BuildPrestartScreen(const std::string& sceneToLoad = "main");
    /// A stand-in for a level between the panels (screens without a level scene): the picture files
    /// `<prefix>_bg.svg` and, over it, `<prefix>_region.svg`. Returns the background image.
    static engine::Image* BuildPictureStandIn(const MainCanvasParts& parts, const std::string& picturePrefix);
};

}  // namespace brenlow::ui
