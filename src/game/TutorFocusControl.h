#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class FocusOverlay;
class Material;
}  // namespace engine

namespace brenlow::game {

/// The focus spot of the tutorial overlay: a full-screen darkening with a circular hole, drawn by the
/// overlay image's material from "_Position" (x, y, 0, 0; centred coordinates −1..1), "_Radius",
/// "_Aspect" (height / width, so the hole stays round) and "_SmoothStep" (the edge's softness).
///
/// Position and Radius always read what the material shows, also while a tween moves them; NewPos and
/// NewRadius read the target of the last tween.
class TutorFocusControl : public engine::Behaviour {
public:
    /// The full-screen overlay whose material draws the darkening and the hole.
    engine::Ref<engine::FocusOverlay> Image;
    /// The radius set when the spot is created.
    float defRadius = 3.5f;

    /// The hole's centre in centred coordinates (−1..1 on both axes).
    engine::Vector2 Position() const { return _position; }
    /// Moves the hole at once.
    void SetPosition(engine::Vector2 position);
    /// The hole's radius (1 = a thirteenth of the screen height).
    float Radius() const { return _radius; }
    /// Sets the radius at once.
    void SetRadius(float radius);
    /// Screen height / width.
    float Aspect() const { return _aspect; }
    /// Sets the aspect at once.
    void SetAspect(float aspect);
    /// Softness of the hole's edge.
    float SmoothStep() const { return _smoothStep; }
    /// Sets the softness at once.
    void SetSmoothStep(float smoothStep);
    /// The target position of the last tween.
    engine::Vector2 NewPos() const { return newPos; }
    /// The target radius of the last tween.
    float NewRadius() const { return newRadius; }
    /// The radius in screen pixels: Radius × screen height / 13.
    float CamRadius() const;
    /// Radius = defRadius × zoomValue.
    void UpdateRadius(float zoomValue);

    /// Moves the hole to `pos` and its radius to `rad` in 0.3 s; `completeCallback` when there.
    void TweenFocus(engine::Vector2 pos, float rad, std::function<void()> completeCallback);
    /// Moves the radius to `rad` in 0.3 s; `completeCallback` when there.
    void TweenRadius(float rad, std::function<void()> completeCallback);
    /// True while a tween runs.
    bool IsTweening() const { return seq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();
    engine::Material* material();

    engine::Vector2 newPos{0, 0};
    engine::Vector2 _position{0, 0};
    float newRadius = 4.5f;
    float _radius = 0;
    float _aspect = 0;
    float _smoothStep = 0;
    engine::SequenceRef seq;
};

}  // namespace brenlow::game
