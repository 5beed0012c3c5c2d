#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ObjectId.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenRef;

/// Operations shared by tween and sequence handles. Every setter returns the handle for chaining; on a
/// handle whose tween is gone (killed, completed, never set) every operation is a quiet no-op.
template <class Self>
class TweenOps {
public:
    /// True while the tween exists (created and neither killed nor auto-killed after completing).
    bool IsActive() const;
    /// True while it exists, is not paused and has not completed.
    bool IsPlaying() const;
    /// True once it has reached its end (only visible on tweens kept with SetAutoKill(false)).
    bool IsComplete() const;
    /// Seconds of one pass (without delay and loops); 0 for a dead handle.
    float Duration() const;
    /// Seconds played since its start (delay excluded, loops included).
    float Elapsed() const;
    /// Number of passes finished so far.
    int CompletedLoops() const;

    /// Easing of the whole pass (tweeners default to OutQuad, sequences to Linear).
    Self SetEase(Ease ease);
    /// Custom easing curve (fraction 0..1 in, eased fraction out).
    Self SetEase(EaseFunction curve);
    /// Seconds to wait before the first pass (inside a sequence it moves the tween's position instead).
    Self SetDelay(float seconds);
    /// Number of passes (-1 for endless) and how they repeat. Inside a sequence endless becomes one pass.
    Self SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Run on unscaled time (true) or on scaled time (false, the default).
    Self SetUpdate(bool unscaled);
    /// Ties the tween to an object: once that object is destroyed the tween dies silently (no setter
    /// call, no callback of any kind, OnKill included).
    Self SetLink(ObjectId target);
    /// Tags the tween with an id for Tweens::KillById.
    Self SetId(std::int64_t id);
    /// Whether the tween is killed automatically when it completes (default true).
    Self SetAutoKill(bool autoKill);

    /// Called once, when the tween first starts playing (after its delay).
    Self OnStart(std::function<void()> callback);
    /// Called after every update that moved the tween.
    Self OnUpdate(std::function<void()> callback);
    /// Called each time a pass ends.
    Self OnStepComplete(std::function<void()> callback);
    /// Called when the last pass ends, or by Complete()/Kill(true); never by Kill() or by a destroyed link.
    Self OnComplete(std::function<void()> callback);
    /// Called when the tween is killed (by Kill, KillById/KillAll, or auto-kill after completing); not
    /// when it dies because its linked object was destroyed.
    Self OnKill(std::function<void()> callback);

    /// Pauses playing.
    Self Pause();
    /// Resumes playing.
    Self Play();
    /// Back to the start (start values written again) and playing, with its delay.
    Self Restart();
    /// Back to the start (start values written again) and paused.
    Self Rewind();
    /// Jumps to the end, firing what lies on the way and OnComplete (for endless loops: the end of the
    /// current pass), then auto-kills.
    void Complete();
    /// Moves to a time (seconds from the start, loops included) without callbacks; then plays or pauses.
    Self Goto(float seconds, bool andPlay = false);
    /// Stops the tween. With complete=false no completion callback ever runs; with complete=true it
    /// jumps to the end and fires OnComplete first. A no-op on a dead handle.
    void Kill(bool complete = false);

    /// True when both handles name the same tween.
    bool operator==(const TweenOps& other) const = default;

protected:
    TweenOps() = default;
    TweenOps(std::uint32_t index, std::uint32_t generation) : mIndex(index), mGeneration(generation) {}

    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;  // 0: a handle that never named a tween

    friend class TweenRef;
    friend class SequenceRef;
    friend class TweenManager;
};

/// Copyable, generation-checked handle to a tweener or a sequence.
class TweenRef : public TweenOps<TweenRef> {
public:
    /// A handle that names nothing.
    TweenRef() = default;

    /// Starts from the end value given at creation and goes to the value found when the tween starts.
    TweenRef From();
    /// Starts from this value instead of the value found when the tween starts (read at start, not now).
    TweenRef From(float value);
    /// Integer start value.
    TweenRef From(int value);
    /// 2D start value.
    TweenRef From(Vector2 value);
    /// 3D start value (for rotation tweens: Euler angles in degrees).
    TweenRef From(Vector3 value);
    /// Colour start value.
    TweenRef From(Color value);
    /// Treats the end value as an offset from the value found when the tween starts.
    TweenRef SetRelative(bool relative = true);

private:
    TweenRef(std::uint32_t index, std::uint32_t generation) : TweenOps(index, generation) {}
    TweenRef FromValue(Vector4 value, int arity);
    friend class TweenManager;
    friend class SequenceRef;
};

/// Handle to a sequence: a timeline of tweens, intervals and callbacks. Build it before it first
/// updates; nested tweens then belong to it and cannot be played or killed on their own.
class SequenceRef : public TweenOps<SequenceRef> {
public:
    /// A handle that names nothing.
    SequenceRef() = default;

    /// The sequence as a plain tween handle.
    operator TweenRef() const { return TweenRef(mIndex, mGeneration); }

    /// Adds a tween at the end of the timeline.
    SequenceRef Append(TweenRef tween);
    /// Adds a tween starting together with the previously added one (or the previous interval).
    SequenceRef Join(TweenRef tween);
    /// Adds a tween at a time from the start of the timeline.
    SequenceRef Insert(float atSeconds, TweenRef tween);
    /// Adds a tween at the start, moving everything else later by its length.
    SequenceRef Prepend(TweenRef tween);
    /// Adds an empty stretch at the end.
    SequenceRef AppendInterval(float seconds);
    /// Adds an empty stretch at the start, moving everything else later.
    SequenceRef PrependInterval(float seconds);
    /// Adds a callback at the end of the timeline.
    SequenceRef AppendCallback(std::function<void()> callback);
    /// Adds a callback at the start.
    SequenceRef PrependCallback(std::function<void()> callback);
    /// Adds a callback at a time from the start of the timeline.
    SequenceRef InsertCallback(float atSeconds, std::function<void()> callback);

private:
    SequenceRef(std::uint32_t index, std::uint32_t generation) : TweenOps(index, generation) {}
    friend class TweenManager;
};

}  // namespace engine
