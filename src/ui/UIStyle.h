#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace brenlow::ui {

/// The one look of every screen: the palette, the fonts, the pictures under assets/ui and the sizes on
/// the 1080×1920 reference canvas. Pictures and fonts are loaded once per package folder and shared; one
/// that fails to load is tried again at the next call.
class UIStyle {
public:
    /// Cream screen ground, the fader and the pre-start screen.
    static engine::Color Background();
    /// Panels, popups and round buttons.
    static engine::Color Panel();
    /// Actions, progress fill, preloader cells.
    static engine::Color Primary();
    /// Hints and rewards.
    static engine::Color Accent();
    /// Text and line icons on light ground.
    static engine::Color Ink();
    /// Secondary text.
    static engine::Color Muted();
    /// The hint count badge.
    static engine::Color Error();
    /// Text on primary, success and error grounds.
    static engine::Color White() { return {1, 1, 1, 1}; }
    /// The dimmer behind popups (ink; its alpha is animated).
    static engine::Color Dimmer();

    /// Comfortaa Bold: the game's name, popup titles, the level caption.
    static std::shared_ptr<engine::Font> HeadingFont();
    /// DejaVu Sans: body text and captions.
    static std::shared_ptr<engine::Font> BodyFont();
    /// DejaVu Sans Bold: button labels and badges.
    static std::shared_ptr<engine::Font> BoldFont();

    /// A picture under assets/ui (e.g. "icons/gear"), cached; null (with an error line) when missing.
    static std::shared_ptr<engine::Sprite> Picture(const std::string& name);
    /// The same with a 9-slice border (left, bottom, right, top) in picture pixels.
    static std::shared_ptr<engine::Sprite> SlicedPicture(const std::string& name, engine::Vector4 border);

    /// Drops the cached pictures and fonts (EngineModules::ResetAll runs it).
    static void ClearCache();

    // Sizes on the reference canvas.
    static constexpr float kMargin = 48;
    static constexpr float kGap = 24;
    static constexpr float kTopPanelHeight = 200;
    static constexpr float kBottomPanelHeight = 260;
    static constexpr float kBannerHeight = 150;
    static constexpr float kRoundButton = 144;
    static constexpr float kBadge = 64;
    static constexpr float kNextButton = 240;
    static constexpr float kCheckMark = 420;
    static constexpr float kGameNameSize = 120;
    static constexpr float kTitleSize = 64;
    static constexpr float kCaptionSize = 56;
    static constexpr float kBodySize = 44;
    static constexpr float kButtonLabelSize = 48;
    static constexpr float kSmallSize = 34;
    static constexpr float kBadgeSize = 36;
};

}  // namespace brenlow::ui
