#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Camera;
}

namespace brenlow {

/// Flies its object along a curve to a point, scaling (and optionally spinning) on the way; removes
/// itself when it lands, leaving the object where it landed. Added by FlyingObjectsEmitter::ThrowGO.
class FlyingObject : public engine::Behaviour {
public:
    /// The two waypoints of a curved flight from `start` to `end` (see ThrowGO); `inView` tells
    /// whether a world point lies in view.
    static std::vector<engine::Vector3> CurvePath(engine::Vector3 start, engine::Vector3 end, float offsetPower,
                                                  bool revertMiddlePoint, const std::function<bool(engine::Vector3)>& inView);

    /// Flies from the object's current world position to `endPos` in `speed` seconds with `easeType`,
    /// scaling to `endScale`; bent by `offsetPower` (towards the other side with `revertMiddlePoint`),
    /// two full turns about z when `needRotate`. `onEndThrow` runs when it lands. A flight already
    /// under way is replaced (its callback never runs).
    void ThrowGO(engine::Vector3 endPos, float endScale, float speed, engine::Ease easeType, float offsetPower,
                 bool needRotate, bool revertMiddlePoint, std::function<void()> onEndThrow);
    /// True while it flies.
    bool IsFlying() const { return mSeq.IsActive(); }

protected:
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::SequenceRef mSeq;
};

}  // namespace brenlow
