/*
 * Describes the interface components to the ComponentRegistry by name, together with the values
 * that can be set on each. RegisterUIComponents first fills the enum name tables, then registers
 * the types one after another. Plain members are bound with Field, while values that need work on
 * assignment are bound with Property to a getter and setter. Members shared through Graphic and
 * Selectable come from two helper templates, which add to the builder that the caller goes on
 * using.
 */
#include "engine/ui/RegisterUIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FocusOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

namespace {

// Takes the builder by reference, so the shared entries land on the same type as the caller's own.
// Image, Text and FocusOverlay use it; a field added here appears on all three.
template <class T>
void GraphicFields(ComponentRegistry::TypeBuilder<T>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// Does the same for Button, Toggle, InputField and Slider. These are plain members, so binding
// them runs no setter of the component.
template <class T>
void SelectableFields(ComponentRegistry::TypeBuilder<T>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

// The strings are written out by hand next to the enumerators. Renaming an enumerator leaves its
// string as it was, and a new enumerator has no name here until a pair is added.
void RegisterEnumNames() {
    EnumNames<DrawImageMode>::Set({{DrawImageMode::Simple, "Simple"}, {DrawImageMode::Sliced, "Sliced"}, {DrawImageMode::Filled, "Filled"}});
    EnumNames<FillMethod>::Set({{FillMethod::Horizontal, "Horizontal"},
                                {FillMethod::Vertical, "Vertical"},
                                {FillMethod::Radial90, "Radial90"},
                                {FillMethod::Radial180, "Radial180"},
                                {FillMethod::Radial360, "Radial360"}});
    // Each name joins the vertical position to the horizontal one, giving three rows of three.
    EnumNames<TextAnchor>::Set({{TextAnchor::UpperLeft, "UpperLeft"},
                                {TextAnchor::UpperCenter, "UpperCenter"},
                                {TextAnchor::UpperRight, "UpperRight"},
                                {TextAnchor::MiddleLeft, "MiddleLeft"},
                                {TextAnchor::MiddleCenter, "MiddleCenter"},
                                {TextAnchor::MiddleRight, "MiddleRight"},
                                {TextAnchor::LowerLeft, "LowerLeft"},
                                {TextAnchor::LowerCenter, "LowerCenter"},
                                {TextAnchor::LowerRight, "LowerRight"}});
    // The enum is nested in Canvas, but its strings carry no class prefix; the nested enums below
    // follow the same pattern.
    EnumNames<Canvas::RenderMode>::Set(
        {{Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}});
    EnumNames<CanvasScaler::ScaleMode>::Set({{CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                             {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}});
    EnumNames<Slider::Direction>::Set({{Slider::Direction::LeftToRight, "LeftToRight"},
                                       {Slider::Direction::RightToLeft, "RightToLeft"},
                                       {Slider::Direction::BottomToTop, "BottomToTop"},
                                       {Slider::Direction::TopToBottom, "TopToBottom"}});
    EnumNames<ScrollRect::MovementType>::Set({{ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                                              {ScrollRect::MovementType::Elastic, "Elastic"},
                                              {ScrollRect::MovementType::Clamped, "Clamped"}});
}

}  // namespace

void RegisterUIComponents() {
    // Comes first so that the names are in place before any type with an enum field is registered.
    RegisterEnumNames();

    // Goes through the setters because each one has to lay the transform out again. Each stores
    // its own value and recomputes from all the stored ones, so the final layout does not depend
    // on the order of assignment. The position uses the 3D pair, which carries the local z along
    // with x and y.
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D);

    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // All four are plain members, and uiScaleMode relies on the ScaleMode names set above.
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    ComponentRegistry::Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);

    // The builder is kept in a variable because the helper and the chain below both add to it.
    auto image = ComponentRegistry::Register<Image>("Image");
    GraphicFields(image);
    // fillAmount is bound directly and so bypasses the clamp in SetFillAmount. BuildDrawCommands
    // clamps again, so a stored 1.5 still draws as 1.
    image.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);

    auto text = ComponentRegistry::Register<Text>("Text");
    GraphicFields(text);
    text.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);

    // Gets the shared graphic fields and nothing of its own.
    auto overlay = ComponentRegistry::Register<FocusOverlay>("FocusOverlay");
    GraphicFields(overlay);

    auto button = ComponentRegistry::Register<Button>("Button");
    SelectableFields(button);

    ComponentRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    auto toggle = ComponentRegistry::Register<Toggle>("Toggle");
    SelectableFields(toggle);
    // isOn is written through the setter without notification, so assigning it is kept apart from
    // a switch that listeners should hear about.
    toggle.Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);

    auto field = ComponentRegistry::Register<InputField>("InputField");
    SelectableFields(field);
    // The text goes through SetTextWithoutNotify, which cuts it to the limit in force at that
    // moment, refreshes the label and raises no onValueChanged. characterLimit is a plain member:
    // changing it does not shorten text already held until the next cut.
    field.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("selectionHighlight", &InputField::selectionHighlight)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Property("text", &InputField::TextValue, &InputField::SetTextWithoutNotify);

    auto slider = ComponentRegistry::Register<Slider>("Slider");
    SelectableFields(slider);
    // The range, wholeNumbers and value go through accessors, whereas the two rects and the
    // direction are written straight into the members. The value uses the variant without
    // notification, as the toggle and input field do.
    slider.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify);

    // Everything here is a plain member, so assigning one runs no code in the scroll view.
    // movementType uses the names set in RegisterEnumNames.
    ComponentRegistry::Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace engine
