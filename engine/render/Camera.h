#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// What a camera does to its viewport before drawing.
enum class CameraClearFlags : std::uint8_t { SolidColor, Depth, Nothing };

/// An orthographic 2D camera looking down −z. `orthographicSize` is half the view height in world
/// units; `rect` is the viewport as fractions of the screen (bottom-left origin). Screen points are in
/// pixels with the origin at the bottom-left, y up (engine::Screen); viewport points in 0..1 of the
/// camera's rect; the z of a screen or viewport point is the distance in front of the camera.
class Camera : public Behaviour {
public:
    ~Camera() override;

    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Viewport as screen fractions: x, y (bottom-left), width, height.
    Rect rect{0, 0, 1, 1};
    /// Cameras draw in increasing depth.
    float depth = 0;
    /// Layers drawn, one bit per layer (bit n = layer n); -1 draws every layer.
    int cullingMask = -1;
    /// Colour the viewport is cleared to with SolidColor.
    Color backgroundColor{0, 0, 0, 1};
    /// How the viewport is cleared before drawing.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    /// Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    /// The same list without a copy; valid until a camera is enabled or disabled.
    static const std::vector<Camera*>& Enabled();
    /// Number of enabled cameras.
    static int AllCamerasCount();

    /// The viewport in screen pixels (bottom-left origin), clamped to the screen.
    Rect PixelRect() const;
    /// Viewport width over height in pixels.
    float Aspect() const;
    /// True when `layer` (0..31) is drawn by this camera.
    bool DrawsLayer(int layer) const;

    /// World point → screen pixels (bottom-left origin); z = distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels (z = distance in front) → world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World point → viewport point (0..1 over the camera's rect).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Viewport point → world point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// Screen pixels → viewport point.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    /// Viewport point → screen pixels.
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    /// World → draw pixels (top-left origin, y down) as one matrix, for building draw commands.
    Matrix4 WorldToDrawMatrix() const;
    /// Screen pixels one world unit spans.
    float PixelsPerWorldUnit() const;

    /// The viewport rect as [x, y, w, h] (prefab field).
    Vector4 RectVector() const { return {rect.x, rect.y, rect.width, rect.height}; }
    /// Sets the viewport rect from [x, y, w, h].
    void SetRectVector(Vector4 v) { rect = {v.x, v.y, v.z, v.w}; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
