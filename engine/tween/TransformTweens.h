#pragma once

// Tween shortcuts for transforms. Each is linked to its transform: when the transform's object is
// destroyed the tween dies silently. A null transform logs an error and yields a dead handle.

#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Transform;
}

namespace engine::Tweens {

/// Moves the world position to `end`.
TweenRef Move(Transform* t, Vector3 end, float duration);
/// Moves the world x only.
TweenRef MoveX(Transform* t, float end, float duration);
/// Moves the world y only.
TweenRef MoveY(Transform* t, float end, float duration);
/// Moves the local position to `end`.
TweenRef LocalMove(Transform* t, Vector3 end, float duration);
/// Moves the local x only.
TweenRef LocalMoveX(Transform* t, float end, float duration);
/// Moves the local y only.
TweenRef LocalMoveY(Transform* t, float end, float duration);
/// Rotates the world rotation to Euler angles in degrees.
TweenRef Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Rotates the local rotation to Euler angles in degrees.
TweenRef LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Rotates the local rotation to a quaternion, the short way.
TweenRef LocalRotateQuaternion(Transform* t, Quaternion end, float duration);
/// Scales the local scale to `end`.
TweenRef Scale(Transform* t, Vector3 end, float duration);
/// Scales the local scale to `end` on every axis.
TweenRef Scale(Transform* t, float end, float duration);
/// Punches the local scale by `punch` and lets it swing back to where it was.
TweenRef PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10);
/// Moves the world position along a Catmull-Rom path through the waypoints.
TweenRef Path(Transform* t, std::vector<Vector3> waypoints, float duration, bool closed = false);
/// Moves the local position along a Catmull-Rom path through the waypoints.
TweenRef LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, bool closed = false);

}  // namespace engine::Tweens
