#pragma once

#include <cstdint>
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
/// that fails to load is tried again at the next call. The look comes in a light and a dark theme: the
/// palette answers for the current one, and a picture with a dark version under assets/ui/dark is that
/// version while the theme is dark.
class UIStyle {
public:
    /// The two themes of the look.
    enum class Theme : std::uint8_t { Light, Dark };
    /// The theme the palette and the pictures answer for (light until set).
    static Theme CurrentTheme();
    /// Answers for `theme` from now on; what is already built keeps its colours (ThemeSkin re-dresses it).
    static void SetTheme(Theme theme);

    /// `c` as `to` has it when it is one of `from`'s palette colours (alpha kept), otherwise `c`. White is
    /// a tint's neutral and text on coloured ground, so it is never changed. For a solid ground
    /// (`solidGround`) the ink of the light theme is the dimmer's.
    static engine::Color InTheme(engine::Color c, Theme from, Theme to, bool solidGround = false);
    /// SVG text of a picture that is not one of the look's (a level's picture, a marker drawn in code)
    /// as the dark ground wants it: the palette's ink and ground colours take their dark values and
    /// every other light colour is darkened to the same depth, so a picture's ground meets the dark
    /// screen's ground without a seam. Strong colours (outlines, targets) keep their value.
    static std::string DarkSvg(const std::string& svgText);
    /// The look's picture name and border of a sprite made by Picture or SlicedPicture, or false.
    static bool PictureOf(const engine::Sprite* sprite, std::string& name, engine::Vector4& border);

    /// Screen ground (cream, or deep plum in the dark), the fader and the pre-start screen.
    static engine::Color Background();
    /// Panels, popups and round buttons.
    static engine::Color Panel();
    /// Actions, progress fill, preloader cells.
    static engine::Color Primary();
    /// Hints and rewards.
    static engine::Color Accent();
    /// Text and line icons on the panels' ground.
    static engine::Color Ink();
    /// Secondary text.
    static engine::Color Muted();
    /// The hint count badge.
    static engine::Color Error();
    /// Text on primary, success and error grounds.
    static engine::Color White() { return {1, 1, 1, 1}; }
    /// The dimmer behind popups (ink; its alpha is animated).
    static engine::Color Dimmer();
    /// The stroke the player draws.
    static engine::Color Stroke();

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

    /// Drops the cached pictures and fonts and goes back to the light theme (EngineModules::ResetAll runs it).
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
