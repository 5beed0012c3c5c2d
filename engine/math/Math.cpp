/*
 * Turns Euler angles in degrees into a quaternion and back, both directions sharing one rotation
 * order.
 */
#include "engine/math/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quaternion EulerToQuaternion(Vector3 e) {
    const Quaternion qx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(Quaternion q) {
    // Inverse of qy * qx * qz (rotation about Z first, then X, then Y).
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    // Near an X angle of 90 or -90 degrees, Y and Z turn about the same axis, so z is set to 0 and
    // y takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0;
    } else {
        x = std::asin(sinX);
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
