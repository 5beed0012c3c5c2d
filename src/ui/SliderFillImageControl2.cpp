/*
 * Shows a percentage on a slider, its fill image and an optional label. SetValue writes all three
 * and calls prepareFor when the fill has to change its drawing type and the slider its range.
 * SetValueAnim runs a tween over whole percents that goes through SetValue at each step.
 */
#include "ui/SliderFillImageControl2.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace brenlow::ui {

void SliderFillImageControl2::Awake() { prepareFor(0); }

engine::Slider* SliderFillImageControl2::slider() {
    if (!_slider) _slider = GetComponent<engine::Slider>();
    return _slider.Get();
}

engine::Image* SliderFillImageControl2::fillImage() {
    if (!_fillImage) {
        engine::Slider* s = slider();
        engine::RectTransform* fill = s ? s->fillRect.Get() : nullptr;
        if (fill) _fillImage = fill->GetComponent<engine::Image>();
    }
    return _fillImage.Get();
}

// Below the threshold the slider's maximum shrinks to the threshold itself: with a value of 0.1, 5
// % sits at 0.05 of 0.1, half way along. From the threshold up the range is 0.1-free again and
// ends at 1. The caller sets the slider's value afterwards, against the new range.
void SliderFillImageControl2::prepareFor(float v) {
    engine::Image* img = fillImage();
    engine::Slider* s = slider();
    if (v < value) {
        if (img) {
            img->type = typeLess;
            img->SetFillAmount(1);
        }
        if (s) s->SetMaxValue(value);
    } else {
        if (img) img->type = typeGreater;
        if (s) s->SetMaxValue(1);
    }
}

void SliderFillImageControl2::SetValue(int percent) {
    curPercent = lastPercent = percent;
    if (engine::Text* t = sliderText.Get()) t->SetText(std::to_string(percent) + "%");
    // Divided rather than multiplied by 0.01, so 10 % lands exactly on a threshold of 0.1.
    const float v = float(percent) / 100.0f;
    engine::Image* img = fillImage();
    const bool below = v < value;
    // The side prepared last is read back from the image's type, so with the default types going
    // from 5 to 12 % prepares again and going from 12 to 30 % does not. Without an image the side
    // is unknown, and prepareFor runs each time.
    const bool imageBelow = img ? img->type == typeLess && typeLess != typeGreater : false;
    if (!img || below != imageBelow) prepareFor(v);
    if (engine::Slider* s = slider()) s->SetValue(v);
}

void SliderFillImageControl2::Update() {
    if (curPercent != lastPercent) SetValue(curPercent);
}

void SliderFillImageControl2::SetValueAnim(int percent) {
    mSeq.Kill();
    mSeq = {};
    // Each step stores curPercent, so a count that interrupts another starts from the percent
    // already reached.
    const int from = curPercent;
    // From 40 to 0 the tween counts 40 to 100, and the completion below then sets 0. From 0 or 100
    // it heads straight for the percent asked.
    const int target = (percent == 0 && from > 0 && from < 100) ? 100 : percent;
    mSeq = engine::Tweens::Virtual(from, target, 0.25f, [this](int v) { SetValue(v); })
               .SetEase(engine::Ease::InOutSine)
               .SetLink(Id())
               .OnComplete([this, percent] {
                   mSeq = {};
                   SetValue(percent);
               });
}

void SliderFillImageControl2::OnDisable() {
    mSeq.Kill();
    mSeq = {};
}

void SliderFillImageControl2::OnDestroy() { mSeq.Kill(); }

}  // namespace brenlow::ui
