/*
 * Turns calls on tween and sequence handles into changes on pooled records. A handle holds just an
 * index and a generation, so each operation first asks the manager to resolve it, and a null
 * result turns the call into a no-op that still returns the handle for chaining. Simple settings
 * are written straight into the record, while anything that moves, ends or nests a tween goes
 * through TweenManager, which checks state and runs callbacks. Settings that the quick update path
 * cannot honour also clear the record's fastFloat flag. Sequence building adds a second check,
 * that the record really is a sequence.
 */
#include "engine/tween/TweenRef.h"

#include "engine/log/Log.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine {

namespace {

TweenManager& M() { return TweenManager::Get(); }

}  // namespace

template <class Self>
bool TweenOps<Self>::IsActive() const {
    return M().Resolve(*this) != nullptr;
}

template <class Self>
bool TweenOps<Self>::IsPlaying() const {
    const TweenRecord* r = M().Resolve(*this);
    return r && r->playing && !r->complete;
}

template <class Self>
bool TweenOps<Self>::IsComplete() const {
    const TweenRecord* r = M().Resolve(*this);
    return r && r->complete;
}

template <class Self>
float TweenOps<Self>::Duration() const {
    const TweenRecord* r = M().Resolve(*this);
    return r ? r->duration : 0.0f;
}

template <class Self>
float TweenOps<Self>::Elapsed() const {
    const TweenRecord* r = M().Resolve(*this);
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

template <class Self>
int TweenOps<Self>::CompletedLoops() const {
    const TweenRecord* r = M().Resolve(*this);
    return r ? static_cast<int>(r->completedLoops) : 0;
}

// Dropping the custom curve matters because the manager prefers it over the named ease whenever
// hasCustomEase is set.
template <class Self>
Self TweenOps<Self>::SetEase(Ease ease) {
    if (TweenRecord* r = M().Resolve(*this)) {
        r->ease = ease;
        r->customEase = nullptr;
        r->hasCustomEase = false;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetEase(EaseFunction curve) {
    if (TweenRecord* r = M().Resolve(*this)) {
        r->customEase = std::move(curve);
        // An empty function leaves the flag false, so easing falls back to the named ease still
        // stored in the record.
        r->hasCustomEase = static_cast<bool>(r->customEase);
        // The fast path evaluates only named eases, so a custom curve must push the tween onto the
        // full path. The flag can only go down here; MoveTweener is what raises it, when the tween
        // starts.
        r->fastFloat = r->fastFloat && !r->hasCustomEase;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetDelay(float seconds) {
    if (TweenRecord* r = M().Resolve(*this)) {
        if (r->nested) {
            Log::Warning("[Tweens] the delay of a tween already in a sequence cannot change");
        } else {
            float d = seconds > 0 ? seconds : 0;
            // The running countdown changes only while it is untouched. A fresh tween has 0 == 0
            // and takes the new delay; with delay 1 and 0.4 left, SetDelay(2) keeps the 0.4 and
            // stores 2 for the next Rewind or Restart.
            if (!r->started && r->delayLeft == r->delay) r->delayLeft = d;
            r->delay = d;
        }
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = M().Resolve(*this)) {
        // A nested tween's length was fixed on its parent's timeline when it was inserted, so a
        // new loop count would no longer match the stretch reserved for it. A plain tweener may
        // still change its loops after it has started.
        if (r->nested || (r->isSequence && r->started)) {
            Log::Warning("[Tweens] loops cannot change once a tween is nested or a sequence has started");
        } else {
            // Every negative count is stored as -1, and 0 becomes 1, so the rest of the code only
            // meets -1 or a positive count.
            r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            r->loopType = type;
        }
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetUpdate(bool unscaled) {
    if (TweenRecord* r = M().Resolve(*this)) r->unscaled = unscaled;
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetLink(ObjectId target) {
    if (TweenRecord* r = M().Resolve(*this)) {
        // A null id removes the link, and the tween then no longer depends on any object's
        // lifetime.
        r->linked = !target.IsNull();
        r->link = target;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetId(std::int64_t id) {
    if (TweenRecord* r = M().Resolve(*this)) {
        // The separate flag lets 0 be a real id, since untagged records also hold 0 in their id
        // field.
        r->hasId = true;
        r->id = id;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::SetAutoKill(bool autoKill) {
    // Turning this on for a tween that has already completed and is not paused makes the next
    // update kill it.
    if (TweenRecord* r = M().Resolve(*this)) r->autoKill = autoKill;
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::OnStart(std::function<void()> callback) {
    if (TweenRecord* r = M().Resolve(*this)) r->onStart = std::move(callback);
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = M().Resolve(*this)) {
        r->onUpdate = std::move(callback);
        r->hasOnUpdate = static_cast<bool>(r->onUpdate);
        // FastMove calls nothing but the setter, so a tween with an update callback has to leave
        // it. OnStepComplete needs no such step, because FastMove already gives up whenever the
        // pass changes.
        r->fastFloat = r->fastFloat && !r->hasOnUpdate;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = M().Resolve(*this)) {
        r->onStepComplete = std::move(callback);
        r->hasOnStepComplete = static_cast<bool>(r->onStepComplete);
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = M().Resolve(*this)) r->onComplete = std::move(callback);
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = M().Resolve(*this)) r->onKill = std::move(callback);
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::Pause() {
    if (TweenRecord* r = M().Resolve(*this)) {
        if (r->nested) Log::Warning("[Tweens] a tween nested in a sequence cannot be paused on its own");
        else r->playing = false;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::Play() {
    if (TweenRecord* r = M().Resolve(*this)) {
        if (r->nested) Log::Warning("[Tweens] a tween nested in a sequence cannot be played on its own");
        else r->playing = true;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::Restart() {
    // The manager also restores the full delay. Start values are not read again, because the
    // record stays marked as started.
    if (TweenRecord* r = M().Resolve(*this)) M().Rewind(*r, true);
    return static_cast<Self&>(*this);
}

template <class Self>
Self TweenOps<Self>::Rewind() {
    if (TweenRecord* r = M().Resolve(*this)) M().Rewind(*r, false);
    return static_cast<Self&>(*this);
}

template <class Self>
void TweenOps<Self>::Complete() {
    if (TweenRecord* r = M().Resolve(*this)) M().Complete(*r);
}

template <class Self>
Self TweenOps<Self>::Goto(float seconds, bool andPlay) {
    if (TweenRecord* r = M().Resolve(*this)) M().Goto(*r, seconds, andPlay);
    return static_cast<Self&>(*this);
}

template <class Self>
void TweenOps<Self>::Kill(bool complete) {
    if (TweenRecord* r = M().Resolve(*this)) M().Kill(*r, complete);
}

// The member templates are defined in this source file, so both handle types must be instantiated
// here or callers elsewhere would fail to link. A new handle type built on TweenOps needs its own
// line.
template class TweenOps<TweenRef>;
template class TweenOps<SequenceRef>;

TweenRef TweenRef::From() {
    if (TweenRecord* r = M().Resolve(*this)) {
        if (r->started || r->isSequence) Log::Warning("[Tweens] From() only applies to a tweener not yet started");
        else r->fromEnd = true;
    }
    return *this;
}

// Start values of every type travel in one Vector4, with arity telling how many components count.
// The arity must match the kind the tween animates: From(Vector3) on a Float tween is 3 against 1
// and is ignored. Int and Alpha tweens take one component like Float, so From(float) suits them
// too.
TweenRef TweenRef::FromValue(Vector4 value, int arity) {
    if (TweenRecord* r = M().Resolve(*this)) {
        if (r->started || r->isSequence || r->kind == TweenValueKind::Path || r->kind == TweenValueKind::Punch ||
            r->kind == TweenValueKind::Quat) {
            Log::Warning("[Tweens] From(value) only applies to a value tweener not yet started");
        } else if (int want = r->kind == TweenValueKind::Vec2                                    ? 2
                              : r->kind == TweenValueKind::Vec3 || r->kind == TweenValueKind::Euler ? 3
                              : r->kind == TweenValueKind::Color                                   ? 4
                                                                                                   : 1;
                   want != arity) {
            Log::Warning("[Tweens] From(value) got a value of another type than the tween animates; ignored");
        } else {
            r->fromValue = value;
            r->fromArity = arity;
            // Clearing the flag makes this call override an earlier plain From().
            r->fromEnd = false;
        }
    }
    return *this;
}

TweenRef TweenRef::From(float value) { return FromValue(Vector4(value, 0, 0, 0), 1); }
TweenRef TweenRef::From(int value) { return FromValue(Vector4(static_cast<float>(value), 0, 0, 0), 1); }
TweenRef TweenRef::From(Vector2 value) { return FromValue(Vector4(value, 0, 0), 2); }
TweenRef TweenRef::From(Vector3 value) { return FromValue(Vector4(value, 0), 3); }
TweenRef TweenRef::From(Color value) { return FromValue(Vector4(value.r, value.g, value.b, value.a), 4); }

TweenRef TweenRef::SetRelative(bool relative) {
    if (TweenRecord* r = M().Resolve(*this)) r->relative = relative;
    return *this;
}

namespace {

// Gives the record to build on, or null when the handle is dead or names a tweener. Builder
// methods treat null as a quiet no-op, whereas a dead tween passed as an argument logs a warning.
TweenRecord* BuildTarget(const SequenceRef& self) {
    TweenRecord* s = TweenManager::Get().Resolve(self);
    return s && s->isSequence ? s : nullptr;
}

}  // namespace

SequenceRef SequenceRef::Insert(float atSeconds, TweenRef tween) {
    TweenRecord* s = BuildTarget(*this);
    if (!s) return *this;
    TweenRecord* c = M().Resolve(tween);
    if (!c) {
        Log::Warning("[Tweens] a dead tween handle was added to a sequence; ignored");
        return *this;
    }
    M().Insert(*s, atSeconds, *c, false);
    return *this;
}

SequenceRef SequenceRef::Append(TweenRef tween) {
    TweenRecord* s = BuildTarget(*this);
    // The tween's own delay is added by the manager, so appending a tween with delay 0.2 to a 1
    // second timeline starts it at 1.2.
    return s ? Insert(s->duration, tween) : *this;
}

SequenceRef SequenceRef::Join(TweenRef tween) {
    TweenRecord* s = BuildTarget(*this);
    // lastInsert already includes the previous tween's delay. After appending a 0.5 second tween
    // with delay 0.2 to an empty sequence, a joined tween starts at 0.2, not at 0.
    return s ? Insert(static_cast<float>(s->lastInsert), tween) : *this;
}

SequenceRef SequenceRef::Prepend(TweenRef tween) {
    TweenRecord* s = BuildTarget(*this);
    if (!s) return *this;
    TweenRecord* c = M().Resolve(tween);
    if (!c) {
        Log::Warning("[Tweens] a dead tween handle was added to a sequence; ignored");
        return *this;
    }
    M().Insert(*s, 0, *c, true);
    return *this;
}

SequenceRef SequenceRef::AppendInterval(float seconds) {
    if (TweenRecord* s = BuildTarget(*this)) M().AddInterval(*s, seconds, false);
    return *this;
}

SequenceRef SequenceRef::PrependInterval(float seconds) {
    if (TweenRecord* s = BuildTarget(*this)) M().AddInterval(*s, seconds, true);
    return *this;
}

SequenceRef SequenceRef::AppendCallback(std::function<void()> callback) {
    // Callbacks leave lastInsert alone, so a Join after this still lines up with the last tween or
    // interval.
    if (TweenRecord* s = BuildTarget(*this)) M().InsertCallback(*s, s->duration, std::move(callback), false);
    return *this;
}

SequenceRef SequenceRef::PrependCallback(std::function<void()> callback) {
    // Nothing is moved later. The callback goes to the front of the item list, so at time 0 it
    // runs before the items already there.
    if (TweenRecord* s = BuildTarget(*this)) M().InsertCallback(*s, 0, std::move(callback), true);
    return *this;
}

SequenceRef SequenceRef::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenRecord* s = BuildTarget(*this)) M().InsertCallback(*s, atSeconds, std::move(callback), false);
    return *this;
}

}  // namespace engine
