/*
 * Creates tweens and sequences and forwards the library's global operations to the single
 * TweenManager. The creation functions for values end in MakeKind, which checks the getter and
 * setter, takes a record from the manager and packs the end value into a Vector4 whose meaning
 * depends on the kind. Rotation, path and punch tweens then resolve the new handle once more to
 * fill in their extra fields, so a failed creation simply passes a dead handle back. Nothing is
 * read from the getter here; that waits until the manager first moves the tween.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine::Tweens {

namespace {

TweenManager& M() { return TweenManager::Get(); }

// T selects which function type the record stores, and it must agree with the kind: the manager
// later looks the functions up by the type it expects for that kind. Alpha therefore goes with
// Color, Euler with Quaternion, and Path and Punch with Vector3.
template <class T>
TweenRef MakeKind(TweenValueKind kind, std::function<T()> get, std::function<void(T)> set, Vector4 end,
                  float duration) {
    // Checked before a record is taken, so a rejected call leaves nothing behind in the pool.
    if (!get || !set) {
        Log::Error("[Tweens::To] a tween needs both a getter and a setter; none made");
        return {};
    }
    TweenRecord& r = M().Create(false);
    r.kind = kind;
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = end;
    // Negative and NaN durations become 0, which the manager treats as an instant tween that ends
    // on its first move.
    r.duration = duration > 0 ? duration : 0;
    return TweenManager::TweenHandle(r);
}

}  // namespace

namespace detail {

TweenRef Make(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeKind<float>(TweenValueKind::Float, std::move(get), std::move(set), Vector4(end, 0, 0, 0), duration);
}

TweenRef Make(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    return MakeKind<int>(TweenValueKind::Int, std::move(get), std::move(set),
                         Vector4(static_cast<float>(end), 0, 0, 0), duration);
}

TweenRef Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return MakeKind<Vector2>(TweenValueKind::Vec2, std::move(get), std::move(set), Vector4(end, 0, 0), duration);
}

TweenRef Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return MakeKind<Vector3>(TweenValueKind::Vec3, std::move(get), std::move(set), Vector4(end, 0), duration);
}

TweenRef Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeKind<Color>(TweenValueKind::Color, std::move(get), std::move(set), {end.r, end.g, end.b, end.a},
                           duration);
}

// Components are stored in x, y, z, w order, and Apply relies on that when it rebuilds the
// quaternion.
TweenRef Make(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
              float duration) {
    return MakeKind<Quaternion>(TweenValueKind::Quat, std::move(get), std::move(set), {end.x, end.y, end.z, end.w},
                                duration);
}

}  // namespace detail

void Reserve(int tweens, int sequences) { M().Reserve(tweens, sequences); }

void Update(float deltaTime, float unscaledDeltaTime) { M().Update(deltaTime, unscaledDeltaTime); }

// The context pointer is unused because all state lives in the manager; Install registers the hook
// with a null one.
void FrameHook(void*) { M().Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void Install() { FrameLoop::AddHook(FramePhase::Tweens, &FrameHook, nullptr); }

SequenceRef Sequence() { return TweenManager::SequenceHandle(M().Create(true)); }

TweenRef ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                 float duration) {
    return MakeKind<Color>(TweenValueKind::Alpha, std::move(getter), std::move(setter),
                           Vector4(endAlpha, 0, 0, 0), duration);
}

TweenRef ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Vector3 endEulerDegrees, float duration, RotateMode mode) {
    TweenRef h = MakeKind<Quaternion>(TweenValueKind::Euler, std::move(getter), std::move(setter),
                                      Vector4(endEulerDegrees, 0), duration);
    // A new record starts with RotateMode::Fast, and the mode is only looked at when the tween
    // starts, so setting it after creation is early enough.
    if (TweenRecord* r = M().Resolve(h)) r->rotateMode = mode;
    return h;
}

TweenRef ToPath(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                std::vector<Vector3> waypoints, float duration, bool closed) {
    if (waypoints.empty()) {
        Log::Error("[Tweens::ToPath] a path needs at least one waypoint; none made");
        return {};
    }
    // The end value is unused for paths. The waypoints do not contain the starting point; Startup
    // puts the current value in front of them.
    TweenRef h = MakeKind<Vector3>(TweenValueKind::Path, std::move(getter), std::move(setter), Vector4(0),
                                   duration);
    if (TweenRecord* r = M().Resolve(h)) {
        r->path = std::move(waypoints);
        r->pathClosed = closed;
        r->ease = Ease::Linear;  // paths read most naturally at constant speed
    }
    return h;
}

TweenRef Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
               float duration, int vibrato) {
    TweenRef h = MakeKind<Vector3>(TweenValueKind::Punch, std::move(getter), std::move(setter), Vector4(punch, 0),
                                   duration);
    if (TweenRecord* r = M().Resolve(h)) {
        // At least one half-swing is needed, since a factor of 0 would hold the sine in Apply at
        // zero and the value would never move.
        r->vibrato = vibrato > 0 ? vibrato : 1;
        r->ease = Ease::Linear;
    }
    return h;
}

TweenRef Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // MakeKind refuses an empty setter, so an empty callback is replaced by one that does nothing
    // and the tween can still serve as a timer.
    if (!onUpdate) onUpdate = [](float) {};
    // The getter just returns the captured number, which makes `from` the start value whenever the
    // tween begins.
    return detail::Make([from] { return from; }, std::move(onUpdate), to, duration);
}

TweenRef Virtual(int from, int to, float duration, std::function<void(int)> onUpdate) {
    if (!onUpdate) onUpdate = [](int) {};
    return detail::Make([from] { return from; }, std::move(onUpdate), to, duration);
}

int Kill(ObjectId target, bool complete) {
    if (target.IsNull()) return 0;
    // Both the flag and the id are compared, so tweens without a link are never matched.
    return M().KillWhere([target](const TweenRecord& r) { return r.linked && r.link == target; }, complete);
}

int KillById(std::int64_t id, bool complete) {
    // The hasId test keeps KillById(0) from hitting tweens that were never tagged.
    return M().KillWhere([id](const TweenRecord& r) { return r.hasId && r.id == id; }, complete);
}

int KillAll(bool complete) {
    return M().KillWhere([](const TweenRecord&) { return true; }, complete);
}

bool IsTweening(ObjectId target) { return M().IsTweening(target); }

void Clear() { M().Clear(); }

PoolStats Stats() {
    // The values must follow the field order of PoolStats, because the struct is filled by
    // position.
    return {M().ActiveTweens(), M().ActiveSequences(), M().FreeTweens(), M().FreeSequences()};
}

}  // namespace engine::Tweens
