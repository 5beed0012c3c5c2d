#pragma once

// The engine's tweening library: tweeners that move a value to an end value over time, and sequences
// that lay tweens, intervals and callbacks out on a timeline.
//
//   mSeq.Kill();                       // a new animation replaces the running one; no completion fires
//   mSeq = Tweens::Sequence();
//   mSeq.Append(Tweens::Scale(transform, 1.0f, 0.5f).SetEase(Ease::OutBack))
//       .Join(Tweens::LocalMoveY(transform, 2.0f, 0.3f).SetEase(Ease::Linear))
//       .AppendInterval(0.2f)
//       .AppendCallback([this] { OnShown(); });
//
// A shortcut for a component is a few lines over the generic To() with a link to the component, so the
// tween dies silently when the component is destroyed (the setter is never called on a dead object):
//
//   namespace engine::Tweens {
//   inline TweenRef Fill(Image* image, float end, float duration) {
//       return To([image] { return image->FillAmount(); },
//                 [image](float v) { image->SetFillAmount(v); }, end, duration)
//           .SetLink(image->Id());
//   }
//   }  // Colour fades use ToAlpha(getter, setter, alpha, duration) the same way.
//
// Values are read when a tween starts (its first update after any delay; inside a sequence when the
// sequence first reaches it), not when it is created. Tweens created during an update start on the next
// update. Updates allocate nothing once the pools are large enough (Reserve).

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenTypes.h"

namespace engine::Tweens {

namespace detail {
TweenRef Make(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenRef Make(std::function<int()> get, std::function<void(int)> set, int end, float duration);
TweenRef Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
TweenRef Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
TweenRef Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
TweenRef Make(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
              float duration);
}  // namespace detail

/// Makes sure this many tweeners and sequences exist in the pools (the game reserves 200 and 125).
void Reserve(int tweens, int sequences);
/// Advances every playing tween by the scaled or unscaled frame time, as each tween is set.
void Update(float deltaTime, float unscaledDeltaTime);
/// Registers the update in the frame loop's tween phase (reads Time's deltas); call once at start-up.
void Install();
/// The frame-loop hook Install registers.
void FrameHook(void* context);

/// A new, empty sequence (linear ease, one pass).
SequenceRef Sequence();

/// Tweens any value from its getter's current value to `end` through its setter. The value type is
/// the getter's: float, int, Vector2, Vector3, Color or Quaternion (slerped the short way).
template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
TweenRef To(Get getter, Set setter, std::type_identity_t<T> end, float duration) {
    return detail::Make(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end,
                        duration);
}
/// Tweens only the alpha of a colour property; the other channels are read live on every update.
TweenRef ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                 float duration);
/// Tweens a rotation towards Euler angles in degrees, per axis the shortest way or by full turns.
TweenRef ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Vector3 endEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
/// Moves a point along a Catmull-Rom curve from its current value through the waypoints, at nearly
/// constant speed; a closed path returns to the start.
TweenRef ToPath(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                std::vector<Vector3> waypoints, float duration, bool closed = false);
/// Shakes a value around its current value by up to `punch`, `vibrato` half-swings, ending where it began.
TweenRef Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
               float duration, int vibrato = 10);
/// A tween of no object: calls `onUpdate` with a float going from `from` to `to`.
TweenRef Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
/// A tween of no object over integers (rounded half to even).
TweenRef Virtual(int from, int to, float duration, std::function<void(int)> onUpdate);

/// Kills every top-level tween linked to this object; returns how many.
int Kill(ObjectId target, bool complete = false);
/// Kills every top-level tween with this id; returns how many.
int KillById(std::int64_t id, bool complete = false);
/// Kills every top-level tween; returns how many.
int KillAll(bool complete = false);
/// True while a top-level tween linked to this object is alive.
bool IsTweening(ObjectId target);
/// Recycles every tween at once without any callback (tests, shutdown).
void Clear();

/// Pool figures for diagnostics.
struct PoolStats {
    int activeTweens = 0;     ///< alive top-level tweeners
    int activeSequences = 0;  ///< alive top-level sequences
    int freeTweens = 0;       ///< pooled tweener records ready for reuse
    int freeSequences = 0;    ///< pooled sequence records ready for reuse
};
/// Current pool figures.
PoolStats Stats();

}  // namespace engine::Tweens
