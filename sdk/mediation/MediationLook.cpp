/*
 * Supplies the objects, images, labels and buttons that the ad views are assembled from. The
 * static helpers create canvas roots and rect nodes, and the other methods add graphics to a node
 * the caller has already made. Sprites and fonts pass through two maps held by the instance, so
 * views built with the same instance share what it has loaded. The button builders combine these
 * pieces: a background image that takes touches, a button component, and an icon or caption on
 * top.
 */
#include "sdk/mediation/MediationLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

using engine::GameObject;
using engine::Vector2;

namespace {
// A string that does not parse gives opaque magenta, which makes a mistyped colour easy to spot.
engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color{1, 0, 1, 1}); }
}  // namespace

engine::Color MediationLook::Background() { return Hex("#FFF6E9"); }
engine::Color MediationLook::Panel() { return Hex("#FFFFFF"); }
engine::Color MediationLook::Primary() { return Hex("#5B7CFA"); }
engine::Color MediationLook::Accent() { return Hex("#FFB23F"); }
engine::Color MediationLook::Ink() { return Hex("#3B3355"); }
engine::Color MediationLook::Muted() { return Hex("#A59DB8"); }

GameObject* MediationLook::CanvasRoot(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::CreateWith<engine::RectTransform>(name);
    // Deactivated before any component is added and returned that way, so the caller can finish
    // the tree first; the views activate it in Open and Present.
    root->SetActive(false);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // The SDK draws over the game in its own layer, across scene loads.
    engine::DontDestroyOnLoad(root);
    return root;
}

// The cast is unchecked. It holds for objects created with a RectTransform, as CanvasRoot and Node
// do.
engine::RectTransform* MediationLook::RT(GameObject* go) { return static_cast<engine::RectTransform*>(go->GetTransform()); }

// The position places the pivot relative to the anchors, with y pointing up, so an offset from a
// top anchor is negative. Where the anchors coincide, size is the real size; where they are apart,
// it is added to the distance between them, so -128 across a 904-wide parent gives 776.
GameObject* MediationLook::Node(engine::Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    engine::RectTransform* rt = RT(go);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* MediationLook::Stretch(engine::Transform* parent, const std::string& name) {
    return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

std::shared_ptr<engine::Sprite> MediationLook::Sprite(const std::string& picture, engine::Vector4 border) {
    // The pill with border {56, 0, 56, 0} gets the key "pill#56.000000,0.000000".
    const std::string key = picture + "#" + std::to_string(border.x) + "," + std::to_string(border.w);
    if (auto it = mSprites.find(key); it != mSprites.end()) return it->second;
    // Picture names come without an extension and may contain a folder: "icons/close" loads
    // ui/icons/close.svg.
    auto sprite = engine::Sprite::Load((engine::Resources::AssetsFolder() / "ui" / (picture + ".svg")).string(), 100,
                                       {0.5f, 0.5f}, border);
    // A missing picture is not kept: the next view asks again.
    if (sprite) mSprites[key] = sprite;
    return sprite;
}

// Unlike pictures, fonts are named with their extension. A failed load is not cached, so the next
// label asks again.
std::shared_ptr<engine::Font> MediationLook::Font(const std::string& file) {
    if (auto it = mFonts.find(file); it != mFonts.end()) return it->second;
    auto font = engine::Font::Load((engine::Resources::AssetsFolder() / "fonts" / file).string());
    if (font) mFonts[file] = font;
    return font;
}

engine::Image* MediationLook::Solid(GameObject* go, engine::Color color, bool raycast) const {
    auto* img = go->AddComponent<engine::Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

engine::Image* MediationLook::Picture(GameObject* go, const std::string& picture, bool raycast) {
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = Sprite(picture, {0, 0, 0, 0});
    img->preserveAspect = true;
    img->raycastTarget = raycast;
    return img;
}

// The border marks the edges that keep their shape while the middle stretches. This lets one
// picture serve boxes of different sizes, such as the "panel" behind both the full-screen card and
// the banner strip.
engine::Image* MediationLook::Sliced(GameObject* go, const std::string& picture, engine::Vector4 border, bool raycast) {
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = Sprite(picture, border);
    img->type = engine::DrawImageMode::Sliced;
    img->raycastTarget = raycast;
    return img;
}

engine::Text* MediationLook::Label(GameObject* go, const std::string& font, float size, engine::Color color,
                                   engine::TextAnchor align, std::string value) {
    auto* t = go->AddComponent<engine::Text>();
    t->font = Font(font);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // A caption lies over its button's image, so it has to let the press through to that image.
    t->raycastTarget = false;
    t->SetText(std::move(value));
    return t;
}

engine::Button* MediationLook::RoundButton(GameObject* go, const std::string& icon, float iconSize) {
    // The image sits on the button's own object and takes touches, while the icon added below
    // keeps Picture's default and takes none.
    engine::Image* back = Picture(go, "button_round", true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    Picture(Node(go->GetTransform(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {iconSize, iconSize}),
            "icons/" + icon);
    return btn;
}

engine::Button* MediationLook::PrimaryButton(GameObject* go, const std::string& label, float labelSize) {
    engine::Image* back = Sliced(go, "button_primary", {56, 56, 56, 56}, true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    // The caption box is 48 units narrower and 8 lower than the button and is raised by 6: a 560
    // by 152 button leaves 512 by 144 for the text.
    GameObject* text = Node(go->GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-48, -8});
    Label(text, "DejaVuSans-Bold.ttf", labelSize, White(), engine::TextAnchor::MiddleCenter, label);
    return btn;
}

}  // namespace sdk
