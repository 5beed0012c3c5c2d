#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawCommand.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// A percent slider with a "{0}%" label. Below a small threshold the fill switches to a filled image
/// over a shortened range, so a tiny value never shows a squashed rounded bar.
class SliderFillImageControl2 : public engine::Behaviour {
public:
    /// Optional label showing the percentage.
    engine::Ref<engine::Text> sliderText;
    /// Threshold below which the fill image changes its drawing type.
    float value = 0.1f;
    /// The fill image's drawing type below the threshold.
    engine::DrawImageMode typeLess = engine::DrawImageMode::Filled;
    /// The fill image's drawing type at and above the threshold.
    engine::DrawImageMode typeGreater = engine::DrawImageMode::Sliced;

    /// Shows `percent` at once.
    void SetValue(int percent);
    /// Counts to `percent` over 0.25 s (a drop to 0 from a partial value counts up to 100 first).
    void SetValueAnim(int percent);
    /// The percentage shown.
    int LastPercent() const { return lastPercent; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Slider* slider();
    engine::Image* fillImage();
    void prepareFor(float v);

    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _fillImage;
    int curPercent = 0;
    int lastPercent = 0;
    engine::TweenRef mSeq;
};

}  // namespace brenlow::ui
