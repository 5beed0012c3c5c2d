#pragma once

#include <cstddef>
#include <memory>

#include "ui/UIStyle.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// Re-dresses what is already built for another theme of the look, so a theme switch shows at once:
/// the look's pictures become their version for the theme, texts, solid grounds, cameras' grounds and
/// lines in palette colours take the theme's colours (a solid ground in ink is a dimmer), and the other
/// pictures (a level's, markers drawn in code) are recoloured for the dark ground (UIStyle::DarkSvg) and
/// back. Dressing an object again for the theme it has changes nothing.
class ThemeSkin {
public:
    ThemeSkin() = delete;

    /// Makes `to` the look's theme and dresses every object of the loaded scenes, inactive ones too,
    /// from the theme before.
    static void Switch(UIStyle::Theme to);
    /// Dresses every object of the loaded scenes, inactive ones too, built for `from`, for `to`.
    static void DressAll(UIStyle::Theme from, UIStyle::Theme to);
    /// Dresses `root` and everything under it, built for `from`, for `to`.
    static void Apply(engine::Transform* root, UIStyle::Theme from, UIStyle::Theme to);
    /// The version of a picture that is not one of the look's for `to`: for the dark theme a recoloured
    /// copy (made once while either is in use), for the light theme the picture it was made from.
    static std::shared_ptr<engine::Sprite> Picture(const std::shared_ptr<engine::Sprite>& sprite, UIStyle::Theme to);
    /// Recoloured copies alive (tests).
    static std::size_t CopiesAlive();
    /// Forgets every recoloured copy (EngineModules::ResetAll runs it).
    static void Clear();
};

}  // namespace brenlow::ui
