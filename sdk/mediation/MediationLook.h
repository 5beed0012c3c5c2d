#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Font;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
enum class TextAnchor : std::uint8_t;
}  // namespace engine

namespace sdk {

/// The building blocks of the desktop SDK's ad views, drawn in the house style of the package
/// (docs/look.md): its palette, its fonts and its pictures under assets/ui, on the 1080×1920
/// reference canvas. One instance per view keeps the pictures and fonts that view uses.
class MediationLook {
public:
    /// Cream ground.
    static engine::Color Background();
    /// Panels and round buttons.
    static engine::Color Panel();
    /// Actions and progress.
    static engine::Color Primary();
    /// Rewards.
    static engine::Color Accent();
    /// Text on light ground.
    static engine::Color Ink();
    /// Secondary text.
    static engine::Color Muted();
    /// White text on coloured ground.
    static engine::Color White() { return {1, 1, 1, 1}; }

    /// An overlay canvas root (inactive) drawn at `sortingOrder`, scaled from the reference canvas.
    static engine::GameObject* CanvasRoot(const std::string& name, int sortingOrder);
    /// An object with a rect transform.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                    engine::Vector2 size);
    /// An object covering its parent.
    static engine::GameObject* Stretch(engine::Transform* parent, const std::string& name);
    /// The rect transform of an object made here.
    static engine::RectTransform* RT(engine::GameObject* go);

    /// A plain colour.
    engine::Image* Solid(engine::GameObject* go, engine::Color color, bool raycast) const;
    /// A picture of assets/ui keeping its aspect.
    engine::Image* Picture(engine::GameObject* go, const std::string& picture, bool raycast = false);
    /// A 9-sliced picture of assets/ui.
    engine::Image* Sliced(engine::GameObject* go, const std::string& picture, engine::Vector4 border, bool raycast = false);
    /// A label that lets touches through.
    engine::Text* Label(engine::GameObject* go, const std::string& font, float size, engine::Color color,
                        engine::TextAnchor align, std::string value);
    /// A white round button with an icon of assets/ui/icons.
    engine::Button* RoundButton(engine::GameObject* go, const std::string& icon, float iconSize);
    /// A primary pill button with a white label.
    engine::Button* PrimaryButton(engine::GameObject* go, const std::string& label, float labelSize);

private:
    std::shared_ptr<engine::Sprite> Sprite(const std::string& picture, engine::Vector4 border);
    std::shared_ptr<engine::Font> Font(const std::string& file);

    std::map<std::string, std::shared_ptr<engine::Sprite>> mSprites;
    std::map<std::string, std::shared_ptr<engine::Font>> mFonts;
};

}  // namespace sdk
