#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRef.h"
#include "game/ThrowObjectType.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace brenlow {

/// Throws reward pictures (stars, coins, …) or any given object along a curved or straight path to a
/// target, scaling them on the way, and says when each throw has ended. One instance lives on the main
/// canvas, over every screen, reached through `instance`; every thrown copy is a child of its
/// container, so positions are the canvas's world positions (screen pixels, bottom-left origin).
///
/// For reward moments of the game: `ThrowToHintButton` flies hint bulbs from a point (a claim button,
/// the middle of the screen after a rewarded video) into the hint button.
class FlyingObjectsEmitter : public engine::Behaviour {
public:
    /// The scale of every created copy and the factor of every scale target of Throw.
    static constexpr float SCALE_MULTIPLIER = 1.3f;
    /// The live instance, or null.
    static FlyingObjectsEmitter* instance() { return sInstance.Get(); }

    /// One template per ThrowObjectType, in the enum's order (a missing one throws nothing).
    std::vector<engine::Ref<engine::GameObject>> templates;
    /// The hint bulb thrown into the hint button.
    engine::Ref<engine::GameObject> hintTemplate;
    /// The hint button's rectangle, the target of ThrowToHintButton.
    engine::Ref<engine::RectTransform> hintButtonRT;

    /// Builds the emitter with its templates, asleep, under the canvas root with its root object named `object`.
    static FlyingObjectsEmitter* Build(engine::Transform* canvas, const std::string& object);

    /// Curved flight of an existing object to `endPos`, scaling to `endScale` over `speed` seconds.
    void ThrowGO(engine::GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed, engine::Ease easeType,
                 std::function<void()> onEndThrow);
    /// The same, bending to the other side when `revertMiddlePoint`.
    void ThrowGO(engine::GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed, engine::Ease easeType,
                 bool revertMiddlePoint, std::function<void()> onEndThrow);
    /// The full form: bent by `offsetPower`, two full turns when `needRotate`. A second throw of an
    /// object still flying replaces the first (whose callback then never runs).
    void ThrowGO(engine::GameObject* sourceGO, engine::Vector3 endPos, float endScale, float speed, engine::Ease easeType,
                 float offsetPower, bool needRotate, bool revertMiddlePoint, std::function<void()> onEndThrow);
    /// A straight throw of a new star (InQuad), destroyed when it lands after `onEndThrow`.
    void ThrowStarLinear(engine::Vector2 startPos, engine::Vector2 endPos, float speed, std::function<void()> onEndThrow);
    /// A burst of `_amount` new objects (at most 5 unless `unlimitedAmount`), copies of `externalObj`
    /// (which is destroyed at once) or of the template of `_type`, 0.1 s apart along one curve.
    /// `startScale` ≠ 1 scales each in first (0.25 s); `finalScale` > −1 scales it on the way.
    /// `onSingleThrowStarted` / `onSingleThrowEnded` run per object, `onEndThrow` when all landed.
    void Throw(int _amount, ThrowObjectType _type, engine::Vector2 startPos, engine::Vector2 endPos, float speed,
               engine::Ease easeType, std::function<void()> onEndThrow, engine::GameObject* externalObj = nullptr,
               float startScale = 1, float finalScale = -1, std::function<void()> onSingleThrowEnded = nullptr,
               std::function<void()> onSingleThrowStarted = nullptr, bool unlimitedAmount = false);

    /// Flies `amount` hint bulbs (at most 5) from `startPos` (screen pixels) into the hint button;
    /// `onArrived` when the last lands (at once, with nothing thrown, without an emitter or a button).
    static void ThrowToHintButton(int amount, engine::Vector2 startPos, std::function<void()> onArrived);
    /// The hint button's centre in screen pixels, if there is one.
    std::optional<engine::Vector2> HintButtonCenter() const;

    /// Objects thrown by Throw and ThrowStarLinear still flying.
    int Flying() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const engine::GameObject* templateOf(ThrowObjectType type) const;
    engine::GameObject* copyOf(const engine::GameObject* original, engine::Vector2 at, bool active);
    void burst(const engine::GameObject* original, int count, engine::Vector2 startPos, engine::Vector2 endPos, float speed,
               engine::Ease easeType, std::function<void()> onEndThrow, float startScale, float finalScale,
               std::function<void()> onSingleThrowEnded, std::function<void()> onSingleThrowStarted);
    void track(engine::SequenceRef seq);
    void untrack(engine::SequenceRef seq);

    static inline engine::Ref<FlyingObjectsEmitter> sInstance;
    engine::Ref<engine::Transform> container;
    std::vector<engine::SequenceRef> mThrows;
};

}  // namespace brenlow
