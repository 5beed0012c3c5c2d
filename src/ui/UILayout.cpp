/*
 * Assembles the interface from a few stacked helpers. Node creates a rect-transform object,
 * Centered and Stretch call it with fixed anchors, and Picture, Sliced, Solid and Label put one
 * graphic on an object that already exists. The button, bar and popup builders combine these and
 * hand back the component or object the caller goes on to fill in. Nothing is remembered between
 * calls: the result lives only in the object tree and the returned pointers. A popup takes two
 * steps, PopupRoot for the frame and SetUpPopup to give it to its screen.
 */
#include "ui/UILayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "ui/BaseScreen.h"
#include "ui/ButtonAnim.h"
#include "ui/SoundClickOnBtn.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using S = UIStyle;

std::string UILayout::Loca(const std::string& key) { return localization::LocalizationManager::GetLoca(key); }

// The cast is unchecked: go must have been created with a RectTransform, as Node does.
RectTransform* UILayout::RT(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// The size is added to the span between the anchors. With equal anchors it is the plain size; with
// stretched ones a negative value insets, so -48 across a 440-wide parent leaves 392.
GameObject* UILayout::Node(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = RT(go);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* UILayout::Centered(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

GameObject* UILayout::Stretch(Transform* parent, const std::string& name) {
    return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* UILayout::Picture(GameObject* go, const std::string& picture, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->sprite = S::Picture(picture);
    img->preserveAspect = true;
    img->raycastTarget = raycast;
    return img;
}

Image* UILayout::Sliced(GameObject* go, const std::string& picture, engine::Vector4 border, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->sprite = S::SlicedPicture(picture, border);
    img->type = engine::DrawImageMode::Sliced;
    img->raycastTarget = raycast;
    return img;
}

Image* UILayout::Solid(GameObject* go, engine::Color color, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

Text* UILayout::Label(GameObject* go, std::shared_ptr<engine::Font> font, float size, engine::Color color,
                      TextAnchor align, std::string value) {
    Text* t = go->AddComponent<Text>();
    t->font = std::move(font);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    t->SetText(std::move(value));
    return t;
}

engine::Button* UILayout::PressFeedback(engine::Button* btn) {
    GameObject* go = btn->GetGameObject();
    // Each component is added only if absent, so a second call on the same button does not double
    // the sound or the animation.
    if (!go->GetComponent<SoundClickOnBtn>()) go->AddComponent<SoundClickOnBtn>();
    if (!go->GetComponent<ButtonAnim>()) go->AddComponent<ButtonAnim>()->targetBtn = btn;
    return btn;
}

engine::Button* UILayout::RoundButton(GameObject* go, const std::string& icon, float iconSize) {
    Image* back = Picture(go, "button_round", true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    Picture(Centered(go->GetTransform(), "Icon", {0, 4}, {iconSize, iconSize}), icon);
    return PressFeedback(btn);
}

engine::Button* UILayout::PrimaryButton(GameObject* go, const std::string& label) {
    Image* back = Sliced(go, "button_primary", kButtonBorder, true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    // In a 440×152 button the label gets 392×144, its middle 6 units above the button's.
    GameObject* text = Node(go->GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-48, -8});
    Label(text, S::BoldFont(), S::kButtonLabelSize, S::White(), TextAnchor::MiddleCenter, label);
    return PressFeedback(btn);
}

engine::Slider* UILayout::ProgressBar(GameObject* go) {
    Transform* t = go->GetTransform();
    Sliced(Stretch(t, "Track"), "progress_track", kTrackBorder);
    // Eight units less than the bar each way, 4 a side: a 720×48 bar gets a 712×40 fill area.
    GameObject* area = Node(t, "FillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    // Both horizontal anchors sit at the left edge and the width is zero, so the fill starts
    // empty.
    GameObject* fill = Node(area->GetTransform(), "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Sliced(fill, "progress_fill", kFillBorder);
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = RT(fill);
    slider->interactable = false;
    slider->SetValueWithoutNotify(0);
    return slider;
}

UILayout::PopupParts UILayout::PopupRoot(Transform* parent, const std::string& name, Vector2 windowSize) {
    PopupParts parts;
    parts.root = Stretch(parent, name);
    // Asleep from the start: a popup built under a live canvas wakes only when it is shown.
    parts.root->SetActive(false);
    // Made before the window, so the window is the later sibling and is drawn over it.
    parts.dimmer = Solid(Stretch(parts.root->GetTransform(), "Dimmer"), S::Dimmer().WithAlpha(0), true);
    parts.window = Centered(parts.root->GetTransform(), "Window", {0, 0}, windowSize);
    Sliced(parts.window, "panel", kPanelBorder, true);
    return parts;
}

void UILayout::SetUpPopup(BaseScreen& screen, const PopupParts& parts) {
    screen.backgroundFaderImg = parts.dimmer;
    screen.windowRt = RT(parts.window);
    screen.isPopup = true;
    screen.backFadeValue = kPopupFade;
}

Text* UILayout::PopupTitle(GameObject* window, const std::string& text, float fromTop) {
    // Hangs from the window's top edge: with fromTop 64 the 96-unit box covers 64 to 160 below it,
    // with 48 clear on either side.
    GameObject* go = Node(window->GetTransform(), "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {-96, 96});
    return Label(go, S::HeadingFont(), S::kTitleSize, S::Ink(), TextAnchor::MiddleCenter, text);
}

Text* UILayout::PopupBody(GameObject* window, const std::string& text, float centerY, float height) {
    // Leaves 64 units free on either side; a positive centerY moves the text up.
    GameObject* go = Node(window->GetTransform(), "Description", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, centerY},
                          {-128, height});
    return Label(go, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleCenter, text);
}

engine::Button* UILayout::CloseButton(GameObject* window) {
    // The centre is 88 in from both edges and half the button is 52, so 36 units stay free between
    // the button and each edge.
    GameObject* go = Node(window->GetTransform(), "Close", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-88, -88}, {104, 104});
    return RoundButton(go, "icons/close", 60);
}

// The centre sits 72 + 76 = 148 above the window's bottom edge, which leaves 72 units under the
// button.
engine::Button* UILayout::BottomButton(GameObject* window, const std::string& name, const std::string& label) {
    // Pivot in the middle: the press shrinks the button about its centre.
    GameObject* go = Node(window->GetTransform(), name, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 72 + 152 / 2}, {440, 152});
    return PrimaryButton(go, label);
}

}  // namespace brenlow::ui
