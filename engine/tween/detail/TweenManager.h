#pragma once

// Engine-internal: the pools and the playing logic behind Tweens and the tween handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

/// What a tweener animates and how its four stored floats are read.
enum class TweenValueKind : std::uint8_t { None, Float, Int, Vec2, Vec3, Color, Alpha, Euler, Quat, Path, Punch };

/// Pooled state of one tweener or sequence (engine-internal).
struct alignas(64) TweenRecord {
    using Getter = std::variant<std::monostate, std::function<float()>, std::function<int()>,
                                std::function<Vector2()>, std::function<Vector3()>, std::function<Color()>,
                                std::function<Quaternion()>>;
    using Setter = std::variant<std::monostate, std::function<void(float)>, std::function<void(int)>,
                                std::function<void(Vector2)>, std::function<void(Vector3)>,
                                std::function<void(Color)>, std::function<void(Quaternion)>>;

    /// One entry of a sequence's timeline: a nested tween, or a callback when `child` is null.
    struct Item {
        double start = 0;
        double end = 0;
        TweenRecord* child = nullptr;
        std::function<void()> callback;
    };

    enum class State : std::uint8_t { Free, Alive, Dead };

    // What every update reads comes first, packed into the first two cache lines; callbacks, getters
    // and buffers follow. Presence of the per-update callbacks is kept in flags for the same reason.
    State state = State::Free;
    bool isSequence = false;
    bool nested = false;
    bool playing = true;
    bool started = false;
    bool fresh = true;  // no forward pass has been rendered since creation, Restart or Rewind
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool linked = false;
    bool hasCustomEase = false;
    bool hasOnUpdate = false;
    bool hasOnStepComplete = false;
    bool fastFloat = false;  // started float tweener with nothing per update but its setter
    bool fastReady = false;  // passed every check of a full update and untouched since (see Update)
    TweenValueKind kind = TweenValueKind::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    float delayLeft = 0;
    int loops = 1;
    double invDuration = 0;  // 1 / duration, set at start-up (0 for instant tweens)
    double elapsed = 0;
    std::int64_t completedLoops = 0;
    Setter set;
    Vector4 start{0}, change{0};
    // End of the two hot cache lines.
    float duration = 0;
    ObjectId link;

    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    bool relative = false;
    bool hasId = false;
    bool fromEnd = false;   // From(): start at the end value, go to the current value
    bool pathClosed = false;
    RotateMode rotateMode = RotateMode::Fast;
    int fromArity = 0;      // 0: no From(value)
    int vibrato = 10;
    float delay = 0;
    std::int64_t id = 0;
    Vector4 end{0}, fromValue{0};
    Getter get;
    EaseFunction customEase;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::vector<Vector3> path;        // waypoints as given; the start point is put in front at start-up
    std::vector<float> pathLengths;   // cumulative segment lengths, filled at start-up

    // Sequence.
    std::vector<Item> items;
    double lastInsert = 0;
};

/// Owns every tween record; the free functions of Tweens and the handles call into it.
class TweenManager {
public:
    /// The one manager of the process.
    static TweenManager& Get();

    /// Makes sure this many tweener and sequence records exist, so later creation does not allocate.
    void Reserve(int tweens, int sequences);
    /// A fresh alive record (from the pool, or newly made when the pool is empty).
    TweenRecord& Create(bool sequence);
    /// The alive record a handle names, or null when the handle is stale or names nothing.
    TweenRecord* Resolve(std::uint32_t index, std::uint32_t generation) const;

    /// Advances every playing top-level tween.
    void Update(float dt, float unscaledDt);

    /// Kills a top-level record (optionally completing it first). Nested records are refused.
    void Kill(TweenRecord& r, bool complete);
    /// Jumps to the end, fires completion, auto-kills.
    void Complete(TweenRecord& r);
    /// Moves to a time without callbacks.
    void Goto(TweenRecord& r, double seconds, bool andPlay);
    /// Back to the start; plays again when `play`.
    void Rewind(TweenRecord& r, bool play);

    /// Nests `child` into sequence `seq` at a time; false (with a log line) when not allowed.
    bool Insert(TweenRecord& seq, double at, TweenRecord& child, bool prepend);
    /// Adds a callback to a sequence's timeline.
    bool InsertCallback(TweenRecord& seq, double at, std::function<void()> callback, bool prepend);
    /// Adds an empty stretch to a sequence.
    bool AddInterval(TweenRecord& seq, double seconds, bool prepend);

    /// Kills every top-level tween matching the predicate; returns how many.
    template <class Pred>
    int KillWhere(Pred pred, bool complete) {
        int killed = 0;
        ++mBusy;
        for (std::size_t i = 0; i < mActive.size(); ++i) {
            TweenRecord* r = mActive[i];
            if (r->state != TweenRecord::State::Alive || r->nested || !pred(*r)) continue;
            Kill(*r, complete);
            ++killed;
        }
        --mBusy;
        return killed;
    }
    /// Recycles every record at once, without callbacks (tests and shutdown).
    void Clear();

    /// Alive top-level tweeners.
    int ActiveTweens() const;
    /// Alive top-level sequences.
    int ActiveSequences() const;
    /// Pooled tweener records ready for reuse.
    int FreeTweens() const { return static_cast<int>(mFreeTweens.size()); }
    /// Pooled sequence records ready for reuse.
    int FreeSequences() const { return static_cast<int>(mFreeSequences.size()); }
    /// True when a top-level alive tween is linked to this object.
    bool IsTweening(ObjectId target) const;

    /// A tween handle naming this record.
    static TweenRef TweenHandle(const TweenRecord& r) { return TweenRef(r.index, r.generation); }
    /// A sequence handle naming this record.
    static SequenceRef SequenceHandle(const TweenRecord& r) { return SequenceRef(r.index, r.generation); }
    /// The alive record a handle names, or null.
    template <class S>
    TweenRecord* Resolve(const TweenOps<S>& h) const { return Resolve(h.mIndex, h.mGeneration); }

private:
    TweenManager() = default;
    void MoveTo(TweenRecord& r, double t, bool fire);
    void MoveTweener(TweenRecord& r, double t, bool fire);
    void MoveSequence(TweenRecord& r, double t, bool fire);
    void RenderTimeline(TweenRecord& s, double from, double to, bool includeFrom, bool fire);
    bool Startup(TweenRecord& r);
    void Apply(TweenRecord& r, float eased, std::int64_t pass);
    Vector3 PathPoint(const TweenRecord& r, float eased) const;
    void MarkDead(TweenRecord& r, bool fireKill);
    void Recycle(TweenRecord& r);
    void Compact();
    double FullDuration(const TweenRecord& r) const;
    float Eased(const TweenRecord& r, float fraction) const;

    std::vector<std::unique_ptr<TweenRecord>> mRecords{};  // index → record; slot 0 unused
    std::vector<TweenRecord*> mFreeTweens;
    std::vector<TweenRecord*> mFreeSequences;
    std::vector<TweenRecord*> mActive;  // top-level records plus not yet compacted nested/dead ones
    bool mUpdating = false;
    bool mNeedsCompact = false;  // a record died or was nested since the last compaction
    int mBusy = 0;
};

}  // namespace engine
