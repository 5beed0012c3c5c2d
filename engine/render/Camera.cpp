/*
 * Keeps one shared list of enabled cameras and converts points between world, viewport, screen and
 * draw space. OnEnable and OnDisable maintain the list that Main searches. World and screen points
 * convert through viewport space, one pair of methods each way, while WorldToDrawMatrix does the
 * whole trip in one matrix with y flipped. Screen size and camera fields are read on each call, so
 * nothing needs refreshing after a resize.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

}  // namespace

// Covers a camera destroyed while still listed, which would leave a dangling pointer; removing an
// absent camera does nothing.
Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    auto& r = Registry();
    // A repeated enable keeps the camera's place instead of listing it twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

Camera* Camera::Main() {
    for (Camera* c : Registry()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() { return Registry(); }

const std::vector<Camera*>& Camera::Enabled() { return Registry(); }

int Camera::AllCamerasCount() { return static_cast<int>(Registry().size()); }

// Clamps the edges, not the size, so the off-screen part is cut away: x -0.25 with width 0.5 on an
// 800-pixel-wide screen gives x 0 and width 200. A rect wholly outside collapses to zero size.
Rect Camera::PixelRect() const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

bool Camera::DrawsLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by more than 31 is undefined, so such layers
    // are refused first.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<std::uint32_t>(cullingMask) >> layer) & 1u;
}

// The viewport conversions use the unclamped rect so that the mapping stays invertible even when a
// rect pokes outside the screen.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    const Vector3 local = glm::inverse(t->Rotation()) * (world - t->Position());
    const float halfH = orthographicSize;
    const float sw = static_cast<float>(Screen::Width()) * rect.width;
    const float sh = static_cast<float>(Screen::Height()) * rect.height;
    const float aspect = sh > 0 ? sw / sh : 1.0f;
    const float halfW = halfH * aspect;
    // With orthographicSize 5 and a full rect on an 800x400 screen, halfW is 10, so local x 5
    // becomes 0.5 + 5 / 20 = 0.75.
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), -local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = GetTransform();
    const float halfH = orthographicSize;
    const float sw = static_cast<float>(Screen::Width()) * rect.width;
    const float sh = static_cast<float>(Screen::Height()) * rect.height;
    const float aspect = sh > 0 ? sw / sh : 1.0f;
    const float halfW = halfH * aspect;
    // Reverses WorldToViewportPoint: viewport x 0.75 with halfW 10 gives back local x 5.
    const Vector3 local{(viewport.x - 0.5f) * 2 * halfW, (viewport.y - 0.5f) * 2 * halfH, -viewport.z};
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    const float w = rect.width != 0 ? rect.width : 1.0f;
    const float h = rect.height != 0 ? rect.height : 1.0f;
    return {(s.x / sw - rect.x) / w, (s.y / sh - rect.y) / h, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// One scale serves both axes because halfW follows the pixel aspect: orthographicSize 5 over 400
// pixels gives 40 pixels per unit.
float Camera::PixelsPerWorldUnit() const {
    const float sh = static_cast<float>(Screen::Height()) * rect.height;
    return orthographicSize > 0 ? sh / (2 * orthographicSize) : 0.0f;
}

Matrix4 Camera::WorldToDrawMatrix() const {
    const Transform* t = GetTransform();
    // world → camera local (rotation and position only; a camera's scale does not zoom).
    const Matrix4 view = glm::mat4_cast(glm::inverse(t->Rotation())) * glm::translate(Matrix4(1.0f), -t->Position());
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    const float ppu = PixelsPerWorldUnit();
    // camera local → screen pixels (bottom-left) → draw pixels (top-left, y down).
    const float cx = (rect.x + 0.5f * rect.width) * sw;
    const float cy = (rect.y + 0.5f * rect.height) * sh;
    Matrix4 toDraw(1.0f);
    // glm indexes columns first, so toDraw[3] is the translation. With ppu 40 and a full rect on
    // an 800x400 screen, local (5, 2) lands at x 400 + 200 = 600, y 200 - 80 = 120.
    toDraw[0][0] = ppu;
    toDraw[1][1] = -ppu;
    toDraw[2][2] = -1;  // z becomes the distance in front of the camera
    toDraw[3][0] = cx;
    toDraw[3][1] = sh - cy;
    return toDraw * view;
}

}  // namespace engine
