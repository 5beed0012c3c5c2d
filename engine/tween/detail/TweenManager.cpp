/*
 * Owns the tween records and moves them through time. Create takes a record from a pool and puts
 * it on the active list; Update then advances each top-level record by absolute time, through
 * FastMove, MoveTweener or MoveSequence, and a sequence in turn moves its children through
 * RenderTimeline. Callbacks may kill or create tweens at any point, so death is only a mark:
 * MarkDead invalidates handles at once, while Compact recycles records later, when mBusy shows
 * that nothing is running. Code that calls out must therefore test Dead before it touches the
 * record's progress again.
 */
#include "engine/tween/detail/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using State = TweenRecord::State;

bool Dead(const TweenRecord& r) { return r.state != State::Alive; }

// Wraps an angle difference into [-180, 180] so each axis turns the short way.
float ShortestDelta(float degrees) {
    // fmod keeps the sign, so one correction is enough: 340 becomes -20 and -270 becomes 90.
    // Exactly 180 stays 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The curve passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, so
// neighbouring segments join smoothly.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// Control points around segment i of a path whose points are pts (closed paths repeat the start at the end).
void SegmentControls(const std::vector<Vector3>& pts, bool closed, std::size_t i, Vector3& p0, Vector3& p1,
                     Vector3& p2, Vector3& p3) {
    // Needs at least two points and i below the last index.
    std::size_t last = pts.size() - 1;
    p1 = pts[i];
    p2 = pts[i + 1];
    // On a closed path the last point repeats the first, so the neighbour across the seam is one
    // further in. For A B C A, segment 0 uses C as p0 and segment 2 uses B as p3. An open path
    // repeats its end point instead.
    if (i > 0) p0 = pts[i - 1];
    else p0 = closed && last >= 2 ? pts[last - 1] : pts[0];
    if (i + 2 <= last) p3 = pts[i + 2];
    else p3 = closed && last >= 2 ? pts[1] : pts[last];
}

// Number of chords used to measure each path segment. A larger value gives more exact lengths at
// more cost when the path starts.
constexpr int kPathSamples = 16;

// The eases most tweens use, computed here without a call; the rest go through EaseValue.
inline float QuickEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t < 0 ? 0 : (t > 1 ? 1 : t);
        case Ease::OutQuad: return t <= 0 ? 0 : (t >= 1 ? 1 : t * (2 - t));
        case Ease::InQuad: return t <= 0 ? 0 : (t >= 1 ? 1 : t * t);
        default: return EaseValue(ease, t);
    }
}

// Fast path for the common frame of a tweener: started, inside the same pass as before, nothing to call
// but the setter. Everything else (start-up, pass ends, completion, callbacks) takes the full path.
// Returns false when the full path is needed.
[[gnu::always_inline]] inline bool FastMove(TweenRecord& r, double t) {
    // Written as !(t >= 0) so that NaN is turned away along with negative times. fastFloat also
    // guarantees that the setter has the float type, which the unchecked dereference below depends
    // on.
    if (!r.fastFloat || !(t >= 0)) return false;
    const double q = t * r.invDuration;
    // With duration 0.5 and t = 1.2, q is 2.4: pass 2, fraction 0.4. The move stays here only if
    // two passes were already counted; otherwise the full path must report the pass that ended.
    const auto pass = static_cast<std::int64_t>(q);
    if (pass != r.completedLoops || (r.loops >= 0 && pass >= r.loops)) return false;
    float f = std::min(1.0f, static_cast<float>(q - static_cast<double>(pass)));
    if (r.loopType == LoopType::Yoyo && (pass & 1)) f = 1 - f;
    const float k = QuickEase(r.ease, f);
    // Same pass as recorded and before the end, so the tween is not complete and no pass ended.
    r.elapsed = t;
    // Must give the same result as Apply. With start 1, change 2, pass 3 and eased fraction 0.5,
    // the value is 1 + 2 * 3.5 = 8.
    const float offset = r.loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f;
    (*std::get_if<std::function<void(float)>>(&r.set))(r.start.x + r.change.x * (offset + k));
    return true;
}

}  // namespace

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Reserve(int tweens, int sequences) {
    // Counts records in use as well as free ones, so repeating the same Reserve call adds nothing.
    auto grow = [this](int wanted, bool seq) {
        std::vector<TweenRecord*>& pool = seq ? mFreeSequences : mFreeTweens;
        int have = 0;
        for (const auto& r : mRecords)
            if (r && r->isSequence == seq) ++have;
        for (int i = have; i < wanted; ++i) {
            // Each record is allocated on its own, so pointers and references to it stay valid
            // while the vectors that list it grow.
            auto rec = std::make_unique<TweenRecord>();
            rec->index = static_cast<std::uint32_t>(mRecords.size());
            rec->isSequence = seq;
            pool.push_back(rec.get());
            mRecords.push_back(std::move(rec));
        }
    };
    // Slot 0 stays empty, so real records have indices from 1 and never share the index of a
    // default handle.
    if (mRecords.empty()) mRecords.push_back(nullptr);
    grow(std::max(tweens, 0), false);
    grow(std::max(sequences, 0), true);
    // Free lists and the active list never grow past the record count, so reserving here keeps
    // creation and updates free of allocations while the pools suffice.
    mFreeTweens.reserve(mRecords.size());
    mFreeSequences.reserve(mRecords.size());
    mActive.reserve(mRecords.size());
}

TweenRecord& TweenManager::Create(bool sequence) {
    if (mRecords.empty()) mRecords.push_back(nullptr);
    std::vector<TweenRecord*>& pool = sequence ? mFreeSequences : mFreeTweens;
    TweenRecord* r;
    if (!pool.empty()) {
        r = pool.back();
        pool.pop_back();
    } else {
        auto rec = std::make_unique<TweenRecord>();
        rec->index = static_cast<std::uint32_t>(mRecords.size());
        rec->isSequence = sequence;
        r = rec.get();
        mRecords.push_back(std::move(rec));
        // Room for every record in both free lists means that recycling never has to allocate.
        mFreeTweens.reserve(mRecords.size());
        mFreeSequences.reserve(mRecords.size());
    }
    // Reset every field but the identity and the reusable buffers.
    TweenRecord& x = *r;
    x.state = State::Alive;
    x.nested = false;
    x.playing = true;
    x.started = false;
    // Marks that the start point of the timeline has not been played yet, so a sequence's first
    // move also fires what lies exactly at 0.
    x.fresh = true;
    x.complete = false;
    x.autoKill = true;
    x.unscaled = false;
    x.relative = false;
    x.linked = false;
    x.hasId = false;
    x.link = {};
    x.id = 0;
    x.duration = 0;
    x.invDuration = 0;
    x.fastFloat = false;
    x.fastReady = false;
    x.loops = 1;
    x.loopType = LoopType::Restart;
    x.ease = sequence ? Ease::Linear : Ease::OutQuad;
    x.delay = x.delayLeft = 0;
    x.elapsed = 0;
    x.completedLoops = 0;
    x.kind = TweenValueKind::None;
    x.start = x.end = x.change = x.fromValue = Vector4(0);
    x.fromArity = 0;
    x.fromEnd = false;
    x.rotateMode = RotateMode::Fast;
    x.pathClosed = false;
    x.vibrato = 10;
    x.lastInsert = 0;
    mActive.push_back(r);
    return x;
}

TweenRecord* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
    // Generation 0 belongs to handles that never named a tween.
    if (generation == 0 || index >= mRecords.size()) return nullptr;
    TweenRecord* r = mRecords[index].get();
    // MarkDead changes the generation, so an old handle stays dead even after its record has been
    // reused for another tween.
    if (!r || r->generation != generation || r->state != State::Alive) return nullptr;
    // A handle may change anything the fast update relies on; the next update checks it in full again.
    r->fastReady = false;
    return r;
}

double TweenManager::FullDuration(const TweenRecord& r) const {
    // With an infinite length the test for the end never succeeds, so endless tweens need no
    // special case in the move code.
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(r.duration) * r.loops;
}

float TweenManager::Eased(const TweenRecord& r, float fraction) const {
    if (r.hasCustomEase) {
        // The custom curve gets a fraction within 0..1, but its result is not clamped, so it may
        // overshoot the end value.
        float f = std::clamp(fraction, 0.0f, 1.0f);
        return r.customEase(f);
    }
    return QuickEase(r.ease, fraction);
}

void TweenManager::Update(float dt, float unscaledDt) {
    if (mUpdating) {
        Log::Error("[Tweens::Update] called from inside a tween update; ignored");
        return;
    }
    mUpdating = true;
    // While mBusy is above zero Compact does nothing, so records stay where they are and captured
    // state is not destroyed under a running callback.
    ++mBusy;
    // Negative and NaN steps count as 0; time never runs backward here.
    if (!(dt >= 0)) dt = 0;
    if (!(unscaledDt >= 0)) unscaledDt = 0;
    // Tweens created by callbacks during this pass sit beyond `count` and start on the next update.
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *mActive[i];
        // Records that passed every check below on their last update and were not touched since go
        // straight to the fast move; the link is still checked every frame.
        if (r.fastReady && (!r.linked || Object::IsAlive(r.link)) &&
            FastMove(r, r.elapsed + (r.unscaled ? unscaledDt : dt))) [[likely]]
            continue;
        r.fastReady = false;
        if (r.state != State::Alive || r.nested || !r.playing) continue;
        // Reached by a tween that was kept after completing, or that Goto left at its end. It
        // stays until auto-kill is switched on, and then dies here.
        if (r.complete) {
            if (r.autoKill) MarkDead(r, true);
            continue;
        }
        if (r.linked && !Object::IsAlive(r.link)) {
            MarkDead(r, false);
            continue;
        }
        double d = r.unscaled ? unscaledDt : dt;
        if (r.delayLeft > 0) {
            r.delayLeft -= static_cast<float>(d);
            if (r.delayLeft > 0) continue;
            // Time left over from the delay goes into the first move. With 0.1 left and a step of
            // 0.25, the tween starts 0.15 seconds in, so delays do not drift with the frame rate.
            d = -r.delayLeft;
            r.delayLeft = 0;
        }
        // The link was checked above, so the move is called directly.
        if (r.isSequence) MoveSequence(r, r.elapsed + d, true);
        else if (!FastMove(r, r.elapsed + d)) MoveTweener(r, r.elapsed + d, true);
        // Runs after the move has fired its completion callback, so OnKill comes after OnComplete.
        if (r.state == State::Alive && r.complete && r.autoKill) MarkDead(r, true);
        // Callbacks above may have touched the record through a handle; that clears the flag again.
        r.fastReady = r.state == State::Alive && !r.nested && r.playing && !r.complete && r.delayLeft <= 0 &&
                      r.fastFloat;
    }
    --mBusy;
    mUpdating = false;
    if (mNeedsCompact) Compact();
}

// Repeats the link check because this is the way in for nested tweens and handle calls, which
// Update has not checked. A child whose object is gone dies alone and its sequence plays on.
void TweenManager::MoveTo(TweenRecord& r, double t, bool fire) {
    if (r.linked && !Object::IsAlive(r.link)) {
        MarkDead(r, false);
        return;
    }
    if (r.isSequence) MoveSequence(r, t, fire);
    else MoveTweener(r, t, fire);
}

// Reads the getter and settles start, end and change. It must run only once per record, because it
// edits the path and the end value in place; the started flag sees to that, also after a Rewind.
bool TweenManager::Startup(TweenRecord& r) {
    Vector4 cur(0);
    // Fetches the getter stored for type T. A mismatch between kind and type would give a default
    // value rather than an error.
    auto read = [&r]<class T>() -> T {
        auto* g = std::get_if<std::function<T()>>(&r.get);
        return g && *g ? (*g)() : T{};
    };
    switch (r.kind) {
        case TweenValueKind::Float: cur.x = read.operator()<float>(); break;
        case TweenValueKind::Int: cur.x = static_cast<float>(read.operator()<int>()); break;
        case TweenValueKind::Vec2: { Vector2 v = read.operator()<Vector2>(); cur = Vector4(v, 0, 0); break; }
        case TweenValueKind::Vec3:
        case TweenValueKind::Path:
        case TweenValueKind::Punch: cur = Vector4(read.operator()<Vector3>(), 0); break;
        case TweenValueKind::Color: { Color c = read.operator()<Color>(); cur = {c.r, c.g, c.b, c.a}; break; }
        case TweenValueKind::Alpha: cur.x = read.operator()<Color>().a; break;
        case TweenValueKind::Euler: cur = Vector4(QuaternionToEuler(read.operator()<Quaternion>()), 0); break;
        case TweenValueKind::Quat: {
            Quaternion q = read.operator()<Quaternion>();
            cur = {q.x, q.y, q.z, q.w};
            break;
        }
        case TweenValueKind::None: break;
    }

    if (r.kind == TweenValueKind::Path) {
        r.start = cur;
        // The current value becomes point 0. The relative offset after this starts at index 1 so
        // that it is not added to that point: from x = 5, a waypoint at x = 2 ends up at 7.
        r.path.insert(r.path.begin(), Vector3(cur));
        if (r.relative)
            for (std::size_t i = 1; i < r.path.size(); ++i) r.path[i] += Vector3(cur);
        if (r.pathClosed && r.path.size() >= 2) r.path.push_back(r.path.front());
        // Holds the distance from the start to each point. Two segments of length 3 and 5 give 0,
        // 3, 8.
        r.pathLengths.assign(r.path.size(), 0.0f);
        for (std::size_t i = 0; i + 1 < r.path.size(); ++i) {
            Vector3 p0, p1, p2, p3;
            SegmentControls(r.path, r.pathClosed, i, p0, p1, p2, p3);
            float len = 0;
            Vector3 prev = p1;
            for (int k = 1; k <= kPathSamples; ++k) {
                Vector3 p = CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / kPathSamples);
                len += glm::length(p - prev);
                prev = p;
            }
            r.pathLengths[i + 1] = r.pathLengths[i] + len;
        }
        return true;
    }
    if (r.kind == TweenValueKind::Punch) {
        r.start = cur;  // end holds the punch offset
        return true;
    }

    // The relative offset is applied before the direction is chosen. With end 2, current value 5
    // and relative set, a plain tween runs from 5 to 7 and From() runs it from 7 to 5.
    Vector4 given = r.end;
    if (r.relative) given += cur;
    if (r.fromEnd) {
        r.start = given;
        r.end = cur;
    } else {
        r.start = r.fromArity > 0 ? r.fromValue : cur;
        r.end = given;
    }
    if (r.kind == TweenValueKind::Quat) return true;  // slerped between start and end
    r.change = r.end - r.start;
    // Only change is shortened, not end, because Apply works from start plus change. Going from
    // 350 to 10 degrees, -340 becomes 20, and the tween finishes at 370, the same angle as 10.
    if (r.kind == TweenValueKind::Euler && r.rotateMode == RotateMode::Fast) {
        r.change.x = ShortestDelta(r.change.x);
        r.change.y = ShortestDelta(r.change.y);
        r.change.z = ShortestDelta(r.change.z);
    }
    return true;
}

Vector3 TweenManager::PathPoint(const TweenRecord& r, float eased) const {
    const std::vector<Vector3>& pts = r.path;
    // With no points there is only the start value to return, and with one point there is no
    // segment to interpolate.
    if (pts.size() < 2) return pts.empty() ? Vector3(r.start) : pts[0];
    float total = r.pathLengths.back();
    std::size_t segs = pts.size() - 1;
    std::size_t i = 0;
    float u;
    if (total <= 0) {
        // All points coincide: parameterise by segment count.
        float s = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segs);
        i = std::min(static_cast<std::size_t>(s), segs - 1);
        u = s - static_cast<float>(i);
    } else {
        // Turns the eased fraction into a distance. With lengths 0, 3, 8 and eased 0.5, d is 4,
        // which lies in segment 1 at u = (4 - 3) / 5 = 0.2. An ease that overshoots 1 stays in the
        // last segment with u above 1 and follows the curve beyond its end.
        float d = eased * total;
        while (i + 1 < segs && d > r.pathLengths[i + 1]) ++i;
        float len = r.pathLengths[i + 1] - r.pathLengths[i];
        // Two equal waypoints in a row can give a segment of length zero, which would otherwise
        // divide by zero.
        u = len > 0 ? (d - r.pathLengths[i]) / len : 0;
    }
    Vector3 p0, p1, p2, p3;
    SegmentControls(pts, r.pathClosed, i, p0, p1, p2, p3);
    return CatmullRom(p0, p1, p2, p3, u);
}

void TweenManager::Apply(TweenRecord& r, float e, std::int64_t pass) {
    // Callers pass a nonzero pass only for Incremental loops, where each pass starts one whole
    // change further on.
    Vector4 base = r.start + r.change * static_cast<float>(pass);
    Vector4 v = base + r.change * e;
    auto put = [&r]<class T>(T value) {
        if (auto* s = std::get_if<std::function<void(T)>>(&r.set); s && *s) (*s)(value);
    };
    switch (r.kind) {
        case TweenValueKind::Float: put(v.x); break;
        // Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives
        // 4.
        case TweenValueKind::Int: put(static_cast<int>(std::nearbyint(v.x))); break;
        case TweenValueKind::Vec2: put(Vector2(v)); break;
        case TweenValueKind::Vec3: put(Vector3(v)); break;
        case TweenValueKind::Color: put(Color{v.x, v.y, v.z, v.w}); break;
        case TweenValueKind::Alpha: {
            // Only alpha is animated; the other channels are read live so a colour tween can run alongside.
            auto* g = std::get_if<std::function<Color()>>(&r.get);
            Color c = g && *g ? (*g)() : Color{};
            c.a = v.x;
            put(c);
            break;
        }
        case TweenValueKind::Euler: put(EulerToQuaternion(Vector3(v))); break;
        case TweenValueKind::Quat: {
            // The constructor takes w first while the vector keeps it last, so the order of the
            // arguments matters.
            Quaternion a(r.start.w, r.start.x, r.start.y, r.start.z);
            Quaternion b(r.end.w, r.end.x, r.end.y, r.end.z);
            put(glm::normalize(glm::slerp(a, b, e)));
            break;
        }
        case TweenValueKind::Path: put(PathPoint(r, e)); break;
        case TweenValueKind::Punch: {
            // A damped oscillation that starts and ends at the start value.
            float t = std::clamp(e, 0.0f, 1.0f);
            // The sine crosses zero at every multiple of 1 / vibrato while (1 - t) shrinks the
            // swing to nothing. With vibrato 10 the first peak is near t = 0.05, at about 0.95 of
            // the punch.
            float k = std::sin(t * static_cast<float>(r.vibrato) * 3.14159265f) * (1 - t);
            put(Vector3(r.start) + Vector3(r.end) * k);
            break;
        }
        case TweenValueKind::None: break;
    }
}

// Puts a tweener at absolute time t, counted from its start with loops included. With fire false
// the value is still written but no tween callback runs, which is how Goto and Rewind use it.
void TweenManager::MoveTweener(TweenRecord& r, double t, bool fire) {
    if (FastMove(r, t)) return;
    if (r.started && !r.hasOnUpdate && r.invDuration > 0 && t >= 0 && t < FullDuration(r)) {
        // Same shortcut for the other value kinds, through Apply.
        const double q = t * r.invDuration;
        const auto pass = static_cast<std::int64_t>(q);
        if (pass == r.completedLoops) {
            float f = std::min(1.0f, static_cast<float>(q - static_cast<double>(pass)));
            if (r.loopType == LoopType::Yoyo && (pass & 1)) f = 1 - f;
            r.elapsed = t;
            r.complete = false;
            Apply(r, Eased(r, f), r.loopType == LoopType::Incremental ? pass : 0);
            return;
        }
    }
    if (!r.started) {
        // Set before the getter and OnStart run, so a call back into this tween from either of
        // them does not start it a second time.
        r.started = true;
        // Many loops of zero length would never advance, and endless ones would never end, so an
        // instant tween gets exactly one pass.
        if (r.duration <= 0) r.loops = 1;
        r.invDuration = r.duration > 0 ? 1.0 / r.duration : 0.0;
        if (!Startup(r)) return;
        // Whether later frames may take FastMove; callbacks and eases set on the handle clear it again.
        r.fastFloat = r.kind == TweenValueKind::Float && r.invDuration > 0 && !r.hasOnUpdate && !r.hasCustomEase &&
                      std::holds_alternative<std::function<void(float)>>(r.set);
        if (fire && r.onStart) {
            r.onStart();
            // OnStart may have killed the tween, in which case the setter must not be called.
            if (Dead(r)) return;
        }
    }
    const double full = FullDuration(r);
    // Overshoot is cut off, so the last update lands exactly on the end however long the frame
    // was.
    const double e = std::clamp(t, 0.0, full);
    std::int64_t pass, done;
    float fraction;
    if (r.duration <= 0) {
        pass = 0;
        done = 1;
        fraction = 1;
    } else if (e >= full) {
        // The exact end belongs to the last pass at fraction 1, not to a new pass at 0. With 3
        // loops of 0.5 seconds, t = 1.5 is pass 2 at its end; plain division would name pass 3 at
        // its start.
        pass = r.loops - 1;
        done = r.loops;
        fraction = 1;
    } else {
        pass = static_cast<std::int64_t>(std::floor(e / r.duration));
        double pos = e - static_cast<double>(pass) * r.duration;
        fraction = static_cast<float>(std::clamp(pos / r.duration, 0.0, 1.0));
        done = pass;
    }
    // Odd passes run backward, so a Yoyo tween with 2 loops finishes at its start value.
    if (r.loopType == LoopType::Yoyo && pass % 2 == 1) fraction = 1 - fraction;
    Apply(r, Eased(r, fraction), r.loopType == LoopType::Incremental ? pass : 0);
    if (Dead(r)) return;

    const std::int64_t before = r.completedLoops;
    r.completedLoops = done;
    r.elapsed = e;
    if (fire && r.hasOnUpdate) {
        r.onUpdate();
        if (Dead(r)) return;
    }
    if (fire && r.hasOnStepComplete) {
        // One call for each pass crossed, so a long frame that goes from 1 finished pass to 3
        // calls it twice. A backward move makes the range empty and calls nothing.
        for (std::int64_t k = before; k < done; ++k) {
            r.onStepComplete();
            if (Dead(r)) return;
        }
    }
    const bool atEnd = e >= full;
    // The flag is set before the callback, so IsComplete is already true inside it, and OnComplete
    // does not fire again until the tween has been moved back from its end.
    if (atEnd && !r.complete) {
        r.complete = true;
        if (fire && r.onComplete) r.onComplete();
    } else if (!atEnd) {
        r.complete = false;
    }
}

// Moves everything on the timeline from position a to position b within one pass. A callback or
// setter reached from here can kill the whole sequence, so Dead(s) is checked after each one
// before the loop goes on.
void TweenManager::RenderTimeline(TweenRecord& s, double a, double b, bool includeFrom, bool fire) {
    const bool forward = b >= a;
    // Points on the timeline (callbacks, instant tweens) fire when the move passes them:
    // forward over (a, b], backward over [b, a), and the point a itself at the fresh start of a pass.
    auto passes = [&](double at) {
        if (forward) return (at > a || (includeFrom && at == a)) && at <= b;
        return (at < a || (includeFrom && at == a)) && at >= b;
    };
    const std::size_t n = s.items.size();
    for (std::size_t step = 0; step < n; ++step) {
        // Forward moves visit items in the order they were added, backward moves in reverse.
        TweenRecord::Item& it = s.items[forward ? step : n - 1 - step];
        if (!it.child) {
            if (fire && it.callback && passes(it.start)) {
                it.callback();
                if (Dead(s)) return;
            }
            continue;
        }
        TweenRecord& c = *it.child;
        if (Dead(c)) continue;
        const double len = it.end - it.start;
        if (len <= 0) {
            if (!passes(it.start)) continue;
            if (forward) {
                // Clearing complete lets an instant tween fire its completion again each time the
                // timeline passes it.
                c.complete = false;
                c.fresh = true;
                MoveTo(c, 0, fire);
            } else if (c.started) {
                // Going back over an instant tween puts its start value back.
                if (!c.isSequence) Apply(c, Eased(c, 0), 0);
                c.complete = false;
            }
            if (Dead(s)) return;
            continue;
        }
        // Skips tweens the move does not touch. A tween that ended before a was already brought to
        // its end, and on the way back one that never started has nothing to undo.
        if (forward ? (it.start > b || it.end < a) : (!c.started || it.start > a || it.end < b)) continue;
        // The clamp brings a tween to its very end even when one step jumps right over it: for an
        // item from 1.0 to 1.5 and b = 2, local is 0.5.
        const double local = std::clamp(b - it.start, 0.0, len);
        // A tween already at this point is left alone, so a finished child does not call its
        // setter and callbacks again on each later frame.
        if (c.started && c.elapsed == local) continue;
        MoveTo(c, local, fire);
        if (Dead(s)) return;
    }
}

// Moves a sequence to absolute time t by splitting the way there into passes and rendering each
// stretch on its own, so items in passes that a long frame skips over still play.
void TweenManager::MoveSequence(TweenRecord& s, double t, bool fire) {
    if (!s.started) {
        s.started = true;
        if (s.duration <= 0) s.loops = 1;
        if (fire && s.onStart) {
            s.onStart();
            if (Dead(s)) return;
        }
    }
    const double D = s.duration;
    const double full = FullDuration(s);
    const double e = std::clamp(t, 0.0, full);
    // A fresh sequence goes on even without progress, so that items at position 0 play on its
    // first move.
    if (!s.fresh && e == s.elapsed) return;

    const bool yoyo = s.loopType == LoopType::Yoyo;
    // Splits a time into pass and position. With D = 2 and 3 loops, 5 is pass 2 at 1, and the full
    // length 6 is pass 2 at 2 rather than a fourth pass at 0.
    auto split = [&](double x, std::int64_t& pass, double& pos) {
        if (x >= full) {
            pass = s.loops - 1;
            pos = D;
            return;
        }
        pass = static_cast<std::int64_t>(std::floor(x / D));
        pos = std::clamp(x - static_cast<double>(pass) * D, 0.0, D);
    };
    // Pass-local position → timeline position (backward on odd yoyo passes, through the sequence's ease).
    auto timeline = [&](std::int64_t pass, double pos) {
        float f = static_cast<float>(pos / D);
        // The flip comes before the ease, so a backward pass retraces the forward one. With D = 2,
        // position 0.5 in an odd pass is fraction 0.75, which is 1.5 on a linear timeline.
        if (yoyo && pass % 2 == 1) f = 1 - f;
        return D * static_cast<double>(Eased(s, f));
    };

    if (D <= 0) {
        // An empty or instant timeline: everything on it happens on the first update.
        RenderTimeline(s, 0, 0, true, fire);
        if (Dead(s)) return;
        s.fresh = false;
        s.elapsed = 0;
        s.completedLoops = 1;
        if (fire && s.hasOnUpdate) {
            s.onUpdate();
            if (Dead(s)) return;
        }
        if (fire && s.hasOnStepComplete) {
            s.onStepComplete();
            if (Dead(s)) return;
        }
        if (!s.complete) {
            s.complete = true;
            if (fire && s.onComplete) s.onComplete();
        }
        return;
    }

    std::int64_t pp, np;
    double ppos, npos;
    split(s.elapsed, pp, ppos);
    split(e, np, npos);
    if (e > s.elapsed || s.fresh) {
        // Moving from 1.5 to 4.5 with D = 2 renders 1.5 to 2, then 0 to 2, then 0 to 0.5, and
        // counts two finished passes.
        for (std::int64_t k = pp;; ++k) {
            double from = k == pp ? ppos : 0;
            double to = k == np ? npos : D;
            // In Restart loops each later pass plays its start point again. At a Yoyo turning
            // point the previous pass has already played it, so including it would fire callbacks
            // there twice.
            bool include = k == pp ? s.fresh : !yoyo;
            if (k != pp && !yoyo) {
                // A restarting pass jumps back to the start: nested tweens rewind, nothing fires.
                RenderTimeline(s, D, 0, false, false);
                if (Dead(s)) return;
            }
            RenderTimeline(s, timeline(k, from), timeline(k, to), include, fire);
            if (Dead(s)) return;
            if (to >= D && (k < np || e >= full)) {
                ++s.completedLoops;
                if (fire && s.hasOnStepComplete) {
                    s.onStepComplete();
                    if (Dead(s)) return;
                }
            }
            if (k >= np) break;
        }
    } else {
        for (std::int64_t k = pp;; --k) {
            double from = k == pp ? ppos : D;
            double to = k == np ? npos : 0;
            if (k != pp && !yoyo) {
                // Going back into an earlier pass first puts the nested tweens silently at the end
                // of the timeline, so that the backward stretch starts from there.
                RenderTimeline(s, 0, D, false, false);
                if (Dead(s)) return;
            }
            RenderTimeline(s, timeline(k, from), timeline(k, to), false, fire);
            if (Dead(s)) return;
            if (k <= np) break;
        }
        s.completedLoops = e >= full ? s.loops : np;
    }
    s.fresh = false;
    s.elapsed = e;
    if (fire && s.hasOnUpdate) {
        s.onUpdate();
        if (Dead(s)) return;
    }
    const bool atEnd = e >= full;
    if (atEnd && !s.complete) {
        s.complete = true;
        if (fire && s.onComplete) s.onComplete();
    } else if (!atEnd) {
        s.complete = false;
    }
}

void TweenManager::MarkDead(TweenRecord& r, bool fireKill) {
    if (r.state != State::Alive) return;
    r.state = State::Dead;
    r.fastReady = false;
    mNeedsCompact = true;
    // Every handle to the record goes stale here, before any OnKill runs. On wrap-around 0 is
    // skipped, since it stands for a handle that names nothing.
    if (++r.generation == 0) r.generation = 1;
    // Children die with their sequence, and their OnKill callbacks run before the sequence's own.
    for (TweenRecord::Item& it : r.items)
        if (it.child) MarkDead(*it.child, fireKill);
    // Callbacks are only released when the record is recycled, so a callback that kills its own tween
    // keeps running safely.
    if (fireKill && r.onKill) r.onKill();
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
    if (r.state != State::Alive) return;
    if (r.nested) {
        Log::Warning("[Tweens] a tween nested in a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    if (complete) {
        ++mBusy;
        bool keep = r.autoKill;
        r.autoKill = false;  // Complete must not kill before we do
        Complete(r);
        r.autoKill = keep;
        --mBusy;
        // A callback during completion, or a destroyed link, may already have ended the tween;
        // going on would be pointless.
        if (r.state != State::Alive) return;
    }
    MarkDead(r, true);
}

void TweenManager::Complete(TweenRecord& r) {
    if (r.state != State::Alive || r.nested) {
        if (r.nested) Log::Warning("[Tweens] a tween nested in a sequence cannot be completed on its own");
        return;
    }
    ++mBusy;
    // Completing skips any delay still to be waited for.
    r.delayLeft = 0;
    if (!r.complete) {
        if (r.loops < 0) {
            // The end of an endless tween is the end of the pass it is in: it becomes a finite one.
            double passes = r.duration > 0 ? std::floor(r.elapsed / r.duration) + 1 : 1;
            // With duration 0.5 and 1.2 seconds played, floor(2.4) + 1 gives 3 passes, so the
            // tween jumps to 1.5. The cap keeps the count within the range of int.
            r.loops = static_cast<int>(std::min(passes, 2.0e9));
        }
        MoveTo(r, FullDuration(r), true);
    }
    if (r.state == State::Alive && r.autoKill) MarkDead(r, true);
    --mBusy;
}

void TweenManager::Goto(TweenRecord& r, double seconds, bool andPlay) {
    if (r.state != State::Alive) return;
    if (r.nested) {
        Log::Warning("[Tweens] a tween nested in a sequence cannot be moved on its own");
        return;
    }
    ++mBusy;
    r.delayLeft = 0;
    // Times past the end are clamped by the move itself. Landing on the end marks the tween
    // complete without calling OnComplete.
    MoveTo(r, std::max(0.0, seconds), false);
    if (r.state == State::Alive) r.playing = andPlay;
    --mBusy;
}

void TweenManager::Rewind(TweenRecord& r, bool play) {
    if (r.state != State::Alive) return;
    if (r.nested) {
        Log::Warning("[Tweens] a tween nested in a sequence cannot be rewound on its own");
        return;
    }
    ++mBusy;
    // A tween that never started has not written any value, so there is nothing to put back, and
    // its getter stays unread until it really starts.
    if (r.started) MoveTo(r, 0, false);
    if (r.state == State::Alive) {
        r.elapsed = 0;
        r.completedLoops = 0;
        r.complete = false;
        // Lets a sequence fire the items at position 0 again when it replays.
        r.fresh = true;
        r.delayLeft = r.delay;
        r.playing = play;
    }
    --mBusy;
}

bool TweenManager::Insert(TweenRecord& seq, double at, TweenRecord& child, bool prepend) {
    if (!seq.isSequence) return false;
    // The build is closed once children have been moved or a parent has stored this sequence's
    // length, because later changes would not reach either.
    if (seq.started || seq.nested) {
        Log::Error("[Tweens] a sequence can only be built before it starts and before it is nested");
        return false;
    }
    // Rejecting nested children gives each record one parent at most, and Recycle depends on that
    // to return it to its pool only once.
    if (&child == &seq || child.nested || child.started) {
        Log::Error("[Tweens] only a fresh tween that is not yet nested can be added to a sequence");
        return false;
    }
    if (child.isSequence && child.loops < 0) child.loops = 1;
    if (child.loops < 0) {
        Log::Warning("[Tweens] endless loops inside a sequence play one pass");
        child.loops = 1;
    }
    // The child takes up all its loops on the timeline: 0.5 seconds with 2 loops fills 1 second.
    // Its duration and loops are fixed from here on.
    double len = child.duration > 0 ? static_cast<double>(child.duration) * child.loops : 0;
    // From now on Update skips the child and the sequence moves it. The compaction requested below
    // takes it off the active list.
    child.nested = true;
    child.playing = true;
    child.fastReady = false;
    mNeedsCompact = true;
    if (prepend) {
        // Existing items move later by the new tween's length, so nothing overlaps it.
        for (TweenRecord::Item& it : seq.items) {
            it.start += len;
            it.end += len;
        }
        seq.items.insert(seq.items.begin(), TweenRecord::Item{0, len, &child, {}});
        seq.duration = static_cast<float>(seq.duration + len);
        seq.lastInsert = 0;
        // A prepended tween starts exactly at 0 and its delay is dropped, unlike below, where the
        // delay shifts the position.
        child.delay = child.delayLeft = 0;
        return true;
    }
    // A nested tween's delay becomes an offset on the timeline.
    at = std::max(0.0, at) + child.delay;
    child.delay = child.delayLeft = 0;
    seq.items.push_back(TweenRecord::Item{at, at + len, &child, {}});
    // A tween that fits inside the timeline does not lengthen it. At duration 2, a 1 second tween
    // at 0.5 leaves 2, while one at 1.5 gives 2.5.
    seq.duration = std::max(seq.duration, static_cast<float>(at + len));
    seq.lastInsert = at;
    return true;
}

bool TweenManager::InsertCallback(TweenRecord& seq, double at, std::function<void()> callback, bool prepend) {
    if (!seq.isSequence) return false;
    if (seq.started || seq.nested) {
        Log::Error("[Tweens] a sequence can only be built before it starts and before it is nested");
        return false;
    }
    at = prepend ? 0 : std::max(0.0, at);
    // A null child marks the item as a callback, and equal start and end make it a single point in
    // time.
    TweenRecord::Item item{at, at, nullptr, std::move(callback)};
    if (prepend) seq.items.insert(seq.items.begin(), std::move(item));
    else seq.items.push_back(std::move(item));
    // A callback placed after the last tween extends the timeline, because otherwise the sequence
    // would end before reaching it.
    seq.duration = std::max(seq.duration, static_cast<float>(at));
    return true;
}

bool TweenManager::AddInterval(TweenRecord& seq, double seconds, bool prepend) {
    if (!seq.isSequence) return false;
    if (seq.started || seq.nested) {
        Log::Error("[Tweens] a sequence can only be built before it starts and before it is nested");
        return false;
    }
    seconds = std::max(0.0, seconds);
    if (prepend) {
        for (TweenRecord::Item& it : seq.items) {
            it.start += seconds;
            it.end += seconds;
        }
        seq.lastInsert = 0;
    } else {
        // Remembers where the interval begins, so a following Join starts together with it. With
        // duration 1 and an interval of 0.5, lastInsert is 1 and the duration becomes 1.5. No item
        // is stored for the gap.
        seq.lastInsert = seq.duration;
    }
    seq.duration = static_cast<float>(seq.duration + seconds);
    return true;
}

void TweenManager::Recycle(TweenRecord& r) {
    // Nested records are no longer on the active list after compaction, so their sequence is the
    // one that must return them to the pool.
    for (TweenRecord::Item& it : r.items)
        if (it.child) Recycle(*it.child);
    r.items.clear();
    r.state = State::Free;
    // Releases whatever the callbacks captured. Create does not reset these fields, so anything
    // left here would leak into the next tween that uses the record.
    r.onStart = r.onUpdate = r.onStepComplete = r.onComplete = r.onKill = nullptr;
    r.customEase = nullptr;
    r.hasCustomEase = r.hasOnUpdate = r.hasOnStepComplete = r.fastFloat = false;
    r.get = std::monostate{};
    r.set = std::monostate{};
    r.path.clear();
    r.pathLengths.clear();
    (r.isSequence ? mFreeSequences : mFreeTweens).push_back(&r);
}

void TweenManager::Compact() {
    // The request stays pending in mNeedsCompact, and a later update that ends with nothing busy
    // carries it out.
    if (mBusy > 0) return;
    mNeedsCompact = false;
    std::size_t w = 0;
    // Index loop: recycling runs destructors of captured state, which must not find a half-moved list.
    for (std::size_t i = 0; i < mActive.size(); ++i) {
        TweenRecord* r = mActive[i];
        if (r->nested) continue;  // now updated (and recycled) by its sequence
        if (r->state == State::Dead) {
            Recycle(*r);
            continue;
        }
        if (r->state == State::Free) continue;
        // Survivors slide forward in their old order, so tweens keep updating in the order they
        // were created.
        mActive[w++] = r;
    }
    mActive.resize(w);
}

void TweenManager::Clear() {
    // Recycling now would destroy callbacks that may still be running further up the stack.
    if (mUpdating || mBusy > 0) {
        Log::Error("[Tweens::Clear] called from inside a tween callback; ignored");
        return;
    }
    // Nested records are skipped because killing their sequence kills them too.
    for (TweenRecord* r : mActive)
        if (!r->nested) MarkDead(*r, false);
    Compact();
}

// Nested tweens can stay on the active list until the next compaction, so they have to be filtered
// out here to count only top-level ones.
int TweenManager::ActiveTweens() const {
    int n = 0;
    for (const TweenRecord* r : mActive)
        if (r->state == State::Alive && !r->nested && !r->isSequence) ++n;
    return n;
}

int TweenManager::ActiveSequences() const {
    int n = 0;
    for (const TweenRecord* r : mActive)
        if (r->state == State::Alive && !r->nested && r->isSequence) ++n;
    return n;
}

// A tween kept alive after completing still counts, as does a paused one.
bool TweenManager::IsTweening(ObjectId target) const {
    for (const TweenRecord* r : mActive)
        if (r->state == State::Alive && !r->nested && r->linked && r->link == target) return true;
    return false;
}

}  // namespace engine
