#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Two-component float vector (world or screen units).
using Vector2 = glm::vec2;
/// Three-component float vector.
using Vector3 = glm::vec3;
/// Four-component float vector.
using Vector4 = glm::vec4;
/// Rotation as a unit quaternion.
using Quaternion = glm::quat;
/// 4×4 matrix.
using Matrix4 = glm::mat4;

/// Axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    /// Right edge.
    float XMax() const { return x + width; }
    /// Top edge (y grows upwards).
    float YMax() const { return y + height; }
    /// True when the point lies inside or on the edge.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// Centre point.
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

/// Linear interpolation without clamping.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Quaternion from Euler angles in degrees, applied Z, then X, then Y.
Quaternion EulerToQuaternion(Vector3 eulerDegrees);
/// Euler angles in degrees (each in [0, 360)) of a quaternion, inverse of EulerToQuaternion.
Vector3 QuaternionToEuler(Quaternion q);

}  // namespace engine
