#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// The root of an interface: it sizes its rect transform to its screen area (the whole screen, or
/// its camera's viewport) divided by its scale factor, so everything below it is laid out in canvas
/// units and lands in screen pixels (bottom-left origin). Canvases draw after the world, by camera
/// depth for camera canvases, then overlays; among equals by sorting order, then hierarchy order.
class Canvas : public Behaviour {
public:
    /// Where the canvas is drawn.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    /// Overlay (over everything) or with a camera (inside its viewport, after its world).
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera of a camera canvas; without an enabled camera it draws as an overlay.
    Ref<Camera> worldCamera;
    /// Higher sorting orders draw later (on top).
    int sortingOrder = 0;

    /// The canvas's rect transform (null if the object has a plain transform).
    RectTransform* GetRectTransform() const;
    /// True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    /// The camera drawing this canvas, or null when it draws as an overlay.
    const Camera* RenderCamera() const;
    /// Screen pixels per canvas unit (from a CanvasScaler on the object; 1 without one).
    float ScaleFactor() const;
    /// The screen area in pixels (bottom-left origin) the canvas covers.
    Rect PixelRect() const;
    /// Sizes and places the rect transform for the current screen.
    void UpdateLayout();

    /// Updates the layout of every active root canvas.
    static void UpdateAllLayouts();
    /// Active, enabled root canvases in draw order (first drawn first).
    static std::vector<Canvas*> InDrawOrder();
    /// The same into `out` (its memory reused: no heap work in a steady frame).
    static void InDrawOrder(std::vector<Canvas*>& out);

    /// Every enabled canvas on an active object (any nesting), in the order they were enabled.
    static std::vector<Canvas*> AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
