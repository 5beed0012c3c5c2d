/*
 * Keeps the spot's values in fields and copies each change to the overlay's material. The setters
 * are the single route to the material: Awake, UpdateRadius and the tweens all go through them.
 * One sequence serves both kinds of tween, so starting either stops the one before.
 */
#include "game/TutorFocusControl.h"

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FocusOverlay.h"

namespace brenlow::game {

namespace {
// The parameter names are the contract with the overlay's material; made once, so a tween's update
// builds no string.
const std::string& PositionName() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const std::string name = "_Position";
    return name;
}
const std::string& RadiusName() {
    static const std::string name = "_Radius";
    return name;
}
const std::string& AspectName() {
    static const std::string name = "_Aspect";
    return name;
}
const std::string& SmoothStepName() {
    static const std::string name = "_SmoothStep";
    return name;
}
}  // namespace

// Overwrites any radius or position set earlier; aspect and softness are left as they are.
void TutorFocusControl::Awake() {
    SetRadius(defRadius);
    SetPosition({0, 0});
}

// Returns null when no overlay is set. The setters then still store their value but nothing is
// drawn from it. The overlay keeps ownership, so the pointer should not be held.
engine::Material* TutorFocusControl::material() {
    engine::FocusOverlay* overlay = Image.Get();
    if (!overlay) return nullptr;
    // The overlay makes its own material when it awakes; a spot set up before that makes it here.
    if (!overlay->material) overlay->material = std::make_shared<engine::Material>("FocusOverlay");
    return overlay->material.get();
}

void TutorFocusControl::SetPosition(engine::Vector2 position) {
    _position = position;
    if (engine::Material* m = material()) m->SetVector(PositionName(), {position.x, position.y, 0, 0});
}

void TutorFocusControl::SetRadius(float radius) {
    _radius = radius;
    if (engine::Material* m = material()) m->SetFloat(RadiusName(), radius);
}

void TutorFocusControl::SetAspect(float aspect) {
    _aspect = aspect;
    if (engine::Material* m = material()) m->SetFloat(AspectName(), aspect);
}

void TutorFocusControl::SetSmoothStep(float smoothStep) {
    _smoothStep = smoothStep;
    if (engine::Material* m = material()) m->SetFloat(SmoothStepName(), smoothStep);
}

// With a radius of 3.5 on a screen 1300 pixels high this gives 3.5 × 100 = 350 pixels.
float TutorFocusControl::CamRadius() const { return _radius * (static_cast<float>(engine::Screen::Height()) / 13.0f); }

// Scales the default, not the current radius, so repeated calls do not add up: a zoom of 2 gives 7
// each time.
void TutorFocusControl::UpdateRadius(float zoomValue) { SetRadius(defRadius * zoomValue); }

void TutorFocusControl::kill() {
    seq.Kill();
    seq = {};
}

void TutorFocusControl::TweenFocus(engine::Vector2 pos, float rad, std::function<void()> completeCallback) {
    kill();
    newPos = pos;
    newRadius = rad;
    // Both go through the setters, so Position and Radius follow the material on every update.
    seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::To([this] { return _position; }, [this](engine::Vector2 v) { SetPosition(v); }, pos, 0.3f))
        .Join(engine::Tweens::To([this] { return _radius; }, [this](float v) { SetRadius(v); }, rad, 0.3f))
        .SetLink(Id())
        .OnComplete([this, cb = std::move(completeCallback)] {
            // Cleared before the callback, so a tween started inside it is kept and IsTweening is
            // already false there.
            seq = {};
            if (cb) cb();
        });
}

// Also stops the position part of a TweenFocus in progress, while newPos keeps that tween's
// target.
void TutorFocusControl::TweenRadius(float rad, std::function<void()> completeCallback) {
    kill();
    newRadius = rad;
    seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::To([this] { return _radius; }, [this](float v) { SetRadius(v); }, rad, 0.3f))
        .SetLink(Id())
        .OnComplete([this, cb = std::move(completeCallback)] {
            seq = {};
            if (cb) cb();
        });
}

}  // namespace brenlow::game
