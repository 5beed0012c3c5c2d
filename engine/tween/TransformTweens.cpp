/*
 * Builds tweens that drive a Transform's position, rotation or scale. Each one passes a getter and
 * a setter, with its target and duration, to a general tween builder, then links the result to the
 * transform's Id. The lambdas capture the raw pointer, so they don't keep the transform alive. A
 * null transform is logged and yields an empty TweenRef.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

namespace {

// Must run before the lambdas are built and before t->Id() is read, since both rely on a non-null
// pointer. The name in what goes into the log, as in "[Tweens::MoveX]".
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Log::Error(std::string("[Tweens::") + what + "] no transform given; no tween made");
    return false;
}

}  // namespace

TweenRef Move(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Move")) return {};
    return To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration).SetLink(t->Id());
}

TweenRef MoveX(Transform* t, float end, float duration) {
    if (!Check(t, "MoveX")) return {};
    return To([t] { return t->Position().x; },
              [t](float x) {
                  // Reads the position afresh on every write and replaces only x, so a MoveY tween
                  // or other code can change y and z meanwhile. A Move tween on the same transform
                  // writes all three components and would compete with this one.
                  Vector3 p = t->Position();
                  p.x = x;
                  t->SetPosition(p);
              },
              end, duration)
        .SetLink(t->Id());
}

TweenRef MoveY(Transform* t, float end, float duration) {
    if (!Check(t, "MoveY")) return {};
    return To([t] { return t->Position().y; },
              [t](float y) {
                  Vector3 p = t->Position();
                  p.y = y;
                  t->SetPosition(p);
              },
              end, duration)
        .SetLink(t->Id());
}

TweenRef LocalMove(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "LocalMove")) return {};
    return To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration)
        .SetLink(t->Id());
}

TweenRef LocalMoveX(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveX")) return {};
    return To([t] { return t->LocalPosition().x; },
              [t](float x) {
                  // The read and the write must both use the local position; mixing in Position()
                  // would carry world y and z into local space.
                  Vector3 p = t->LocalPosition();
                  p.x = x;
                  t->SetLocalPosition(p);
              },
              end, duration)
        .SetLink(t->Id());
}

TweenRef LocalMoveY(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveY")) return {};
    return To([t] { return t->LocalPosition().y; },
              [t](float y) {
                  Vector3 p = t->LocalPosition();
                  p.y = y;
                  t->SetLocalPosition(p);
              },
              end, duration)
        .SetLink(t->Id());
}

TweenRef Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!Check(t, "Rotate")) return {};
    // The target stays in Euler angles and goes to ToRotation together with the mode, while the
    // current value is read and written as a quaternion.
    return ToRotation([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, endEuler, duration,
                      mode)
        .SetLink(t->Id());
}

TweenRef LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!Check(t, "LocalRotate")) return {};
    return ToRotation([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, endEuler,
                      duration, mode)
        .SetLink(t->Id());
}

TweenRef LocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!Check(t, "LocalRotateQuaternion")) return {};
    // With a quaternion as the target, this uses plain To and takes no RotateMode.
    return To([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration)
        .SetLink(t->Id());
}

TweenRef Scale(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Scale")) return {};
    return To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration)
        .SetLink(t->Id());
}

// The null check is left to the Vector3 overload, which logs under the same name.
TweenRef Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end), duration); }

TweenRef PunchScale(Transform* t, Vector3 punch, float duration, int vibrato) {
    if (!Check(t, "PunchScale")) return {};
    // Writes the whole local scale, as Scale does, so the two overwrite each other if run together
    // on one transform.
    return Punch([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch, duration, vibrato)
        .SetLink(t->Id());
}

TweenRef Path(Transform* t, std::vector<Vector3> waypoints, float duration, bool closed) {
    if (!Check(t, "Path")) return {};
    // The waypoints arrive by value and are moved on, so the parameter must not be read after this
    // call.
    return ToPath([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, std::move(waypoints),
                  duration, closed)
        .SetLink(t->Id());
}

TweenRef LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, bool closed) {
    if (!Check(t, "LocalPath")) return {};
    // Waypoints here are written as local positions, whereas Path writes them through SetPosition.
    return ToPath([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                  std::move(waypoints), duration, closed)
        .SetLink(t->Id());
}

}  // namespace engine::Tweens
