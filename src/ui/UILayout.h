#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Font;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
enum class TextAnchor : std::uint8_t;
}  // namespace engine

namespace brenlow::ui {

class BaseScreen;

/// The building blocks every screen is made of, in the game's one look (docs/look.md): rect-transform
/// objects, pictures, labels, buttons, the progress bar and the popup frame. Positions and sizes are on
/// the 1080×1920 reference canvas.
class UILayout {
public:
    /// 9-slice border of `panel.svg` (panels and popup windows).
    static constexpr engine::Vector4 kPanelBorder{64, 64, 64, 64};
    /// 9-slice border of `pill.svg`.
    static constexpr engine::Vector4 kPillBorder{56, 0, 56, 0};
    /// 9-slice border of `button_primary.svg`.
    static constexpr engine::Vector4 kButtonBorder{56, 56, 56, 56};
    /// 9-slice border of `progress_track.svg`.
    static constexpr engine::Vector4 kTrackBorder{24, 0, 24, 0};
    /// 9-slice border of `progress_fill.svg`.
    static constexpr engine::Vector4 kFillBorder{20, 0, 20, 0};
    /// Height of a pill (hint prompt, speech bubbles).
    static constexpr float kPillHeight = 112;
    /// The veil of a popup's dimmer: lighter than a plain screen's, so the level stays readable behind it.
    static constexpr float kPopupFade = 0.55f;

    UILayout() = delete;

    /// The localised text of `key`.
    static std::string Loca(const std::string& key);
    /// The rect transform of an object made by these helpers.
    static engine::RectTransform* RT(engine::GameObject* go);

    /// An object with a rect transform: anchors, pivot, anchored position and size.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                    engine::Vector2 size);
    /// An object centred on its parent's centre.
    static engine::GameObject* Centered(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                        engine::Vector2 size);
    /// An object covering its whole parent.
    static engine::GameObject* Stretch(engine::Transform* parent, const std::string& name);

    /// A picture under assets/ui keeping its aspect.
    static engine::Image* Picture(engine::GameObject* go, const std::string& picture, bool raycast = false);
    /// A 9-sliced picture under assets/ui.
    static engine::Image* Sliced(engine::GameObject* go, const std::string& picture, engine::Vector4 border,
                                 bool raycast = false);
    /// A plain colour (full-screen grounds, the dimmer, the blocker).
    static engine::Image* Solid(engine::GameObject* go, engine::Color color, bool raycast);
    /// A label that lets touches through.
    static engine::Text* Label(engine::GameObject* go, std::shared_ptr<engine::Font> font, float size,
                               engine::Color color, engine::TextAnchor align, std::string value);

    /// What every button of the game does when a finger goes down on it: the click sound and the
    /// press animation (it shrinks while held). Returns `btn`.
    static engine::Button* PressFeedback(engine::Button* btn);
    /// A white round button with an icon; its tint goes to the round picture.
    static engine::Button* RoundButton(engine::GameObject* go, const std::string& icon, float iconSize);
    /// A primary pill button with a white label.
    static engine::Button* PrimaryButton(engine::GameObject* go, const std::string& label);
    /// A progress bar: the track with the fill 4 units inside, driven by a slider on `go` (which has no
    /// graphic of its own, so the pointer never moves the bar).
    static engine::Slider* ProgressBar(engine::GameObject* go);

    /// The frame of a popup, as PopupRoot builds it.
    struct PopupParts {
        engine::GameObject* root = nullptr;    ///< inactive, full-screen
        engine::Image* dimmer = nullptr;       ///< swallows touches behind the window; starts transparent
        engine::GameObject* window = nullptr;  ///< the centred rounded window
    };
    /// A popup frame under `parent`: an inactive full-screen root with the dimmer and a centred window.
    static PopupParts PopupRoot(engine::Transform* parent, const std::string& name, engine::Vector2 windowSize);
    /// Hands the frame to its screen: dimmer, window, a member of the popup stack, the popup veil.
    static void SetUpPopup(BaseScreen& screen, const PopupParts& parts);
    /// A popup frame with its screen component T on the root.
    template <class T>
    static T* Popup(engine::Transform* parent, const std::string& name, engine::Vector2 windowSize,
                    engine::GameObject*& window);

    /// The popup's title; popups with a close button put it lower, clear of the button in the corner.
    static engine::Text* PopupTitle(engine::GameObject* window, const std::string& text, float fromTop = 64);
    /// The popup's body text, centred at `centerY` from the window's middle.
    static engine::Text* PopupBody(engine::GameObject* window, const std::string& text, float centerY, float height);
    /// The round close button in the window's top-right corner, named "Close".
    static engine::Button* CloseButton(engine::GameObject* window);
    /// The wide primary button at the window's bottom, named `name` ("OkButton", "GetButton", …).
    static engine::Button* BottomButton(engine::GameObject* window, const std::string& name, const std::string& label);
};

template <class T>
T* UILayout::Popup(engine::Transform* parent, const std::string& name, engine::Vector2 windowSize,
                   engine::GameObject*& window) {
    const PopupParts parts = PopupRoot(parent, name, windowSize);
    T* screen = parts.root->AddComponent<T>();
    SetUpPopup(*screen, parts);
    window = parts.window;
    return screen;
}

}  // namespace brenlow::ui
