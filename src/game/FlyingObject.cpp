/*
 * Flies an object to a point along a bent path, with scaling and an optional spin, as one tween
 * sequence. ThrowGO drops the flight under way, asks ViewOf how to judge visibility for this
 * object, and gives that test to CurvePath, which picks the side to bend to. On landing the
 * callback runs and the component then removes itself.
 */
#include "game/FlyingObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace brenlow {

namespace {

// The control point's turn about the midpoint: cos θ and sin θ of θ ≈ 116.62°.
constexpr float kCos = -0.44807363f;
// The squares of the pair sum to 1, so Rotate turns a vector without changing its length.
constexpr float kSin = 0.89399666f;

engine::Vector2 Rotate(engine::Vector2 v, float sinSign) {
    const float s = kSin * sinSign;
    return {v.x * kCos - v.y * s, v.x * s + v.y * kCos};
}

bool InViewport(engine::Vector3 v) { return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }

// What "in view" means for an object: under an overlay canvas its world space is the screen; under a
// camera canvas, that camera's view; in the world, the main camera's (the game camera's without one).
std::function<bool(engine::Vector3)> ViewOf(const engine::GameObject* go) {
    // The returned test may hold a bare camera pointer, so use it at once, as ThrowGO does, and
    // don't keep it.
    if (const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>(true)) {
        if (const engine::Camera* cam = canvas->RenderCamera())
            return [cam](engine::Vector3 p) { return InViewport(cam->WorldToViewportPoint({p.x, p.y, 0})); };
        return [](engine::Vector3 p) {
            // Pixels become fractions from 0 to 1: on a screen 1000 wide, x = 250 gives 0.25. A
            // screen without size counts as out of view.
            const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
            return w > 0 && h > 0 && InViewport({p.x / w, p.y / h, 0});
        };
    }
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) {
        for (engine::Camera* c : engine::Camera::AllCameras())
            if (c->GetGameObject()->CompareTag("GameCamera")) cam = c;
    }
    if (!cam) return [](engine::Vector3) { return true; };
    return [cam](engine::Vector3 p) { return InViewport(cam->WorldToViewportPoint({p.x, p.y, 0})); };
}

}  // namespace

std::vector<engine::Vector3> FlyingObject::CurvePath(engine::Vector3 start, engine::Vector3 end, float offsetPower,
                                                     bool revertMiddlePoint,
                                                     const std::function<bool(engine::Vector3)>& inView) {
    const engine::Vector2 p{start.x, start.y};
    const engine::Vector2 e{end.x, end.y};
    const engine::Vector2 m = (p + e) * 0.5f;
    // For (0, 0) to (200, 0) with power 1, m is (100, 0) and v is (-100, 0), so a is about (144.8,
    // -89.4) and b about (144.8, 89.4).
    const engine::Vector2 v = (p - m) * offsetPower;
    const engine::Vector2 a = m + Rotate(v, +1);
    const engine::Vector2 b = m + Rotate(v, -1);
    const float dx = e.x - p.x, dy = e.y - p.y;
    // Which side the curve bends to, by the flight's direction.
    bool preferA = true;
    // revertMiddlePoint matters only when dy > 0; level and vertical flights match no case and
    // keep a.
    if (dx > 0 && dy > 0) preferA = !revertMiddlePoint;
    else if (dx > 0 && dy < 0) preferA = true;
    else if (dx < 0 && dy > 0) preferA = revertMiddlePoint;
    else if (dx < 0 && dy < 0) preferA = false;
    const engine::Vector2 preferred = preferA ? a : b;
    const engine::Vector2 fallback = preferA ? b : a;
    // The fallback is taken untested, even if it is out of view too.
    const engine::Vector2 c = !inView || inView({preferred.x, preferred.y, 0}) ? preferred : fallback;
    // Halfway back to the midpoint: if a in the example above lies below the screen, b wins and
    // the waypoint is about (122.4, 44.7).
    const engine::Vector2 mid = (m + c) * 0.5f;
    return {{mid.x, mid.y, start.z}, end};
}

void FlyingObject::kill() {
    mSeq.Kill();
    mSeq = {};
}

void FlyingObject::ThrowGO(engine::Vector3 endPos, float endScale, float speed, engine::Ease easeType, float offsetPower,
                           bool needRotate, bool revertMiddlePoint, std::function<void()> onEndThrow) {
    kill();
    engine::Transform* t = GetTransform();
    std::vector<engine::Vector3> path = CurvePath(t->Position(), endPos, offsetPower, revertMiddlePoint, ViewOf(GetGameObject()));
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::Path(t, std::move(path), speed).SetEase(easeType))
        .Join(engine::Tweens::Scale(t, endScale, speed).SetEase(easeType));
    // 720 degrees on top of the current angle; the spin does not take easeType.
    if (needRotate) mSeq.Join(engine::Tweens::LocalRotate(t, {0, 0, 720}, speed, engine::RotateMode::FastBeyond360).SetRelative());
    mSeq.SetLink(Id()).OnComplete([this, onEndThrow = std::move(onEndThrow)] {
        // Cleared first, so IsFlying is already false inside onEndThrow.
        mSeq = {};
        if (onEndThrow) onEndThrow();
        // The object stays where it landed; only the flight goes.
        engine::Destroy(this);
    });
}

}  // namespace brenlow
