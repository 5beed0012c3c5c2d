#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace brenlow::ui {

/// The component on the main canvas: its reference size and its current rectangle.
class MainCanvas : public engine::Behaviour {
public:
    /// The live main canvas, or null.
    static MainCanvas* Instance() { return s_Instance.Get(); }

    /// The reference width of the canvas scaler.
    float Width() const;
    /// The reference height of the canvas scaler.
    float Height() const;
    /// The current width of the canvas rectangle.
    float RectWidth() const { return GetCurRectSize().x; }
    /// The current height of the canvas rectangle.
    float RectHeight() const { return GetCurRectSize().y; }
    /// The canvas's rectangle.
    engine::RectTransform* MainRect() const { return rectTr.Get(); }
    /// The canvas rectangle's size.
    engine::Vector2 GetCurRectSize() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<MainCanvas> s_Instance;
    engine::Ref<engine::RectTransform> rectTr;
    engine::Ref<engine::CanvasScaler> curScaler;
};

}  // namespace brenlow::ui
