#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

namespace {

// The scheduler knows a host only by a key; a behaviour's is its object id, never null while it lives.
RoutineHostId HostIdOf(const Behaviour* behaviour) {
    const ObjectId id = behaviour->Id();
    return RoutineHostId((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
}

}  // namespace

Behaviour::~Behaviour() { RoutineScheduler::StopAllHostedBy(HostIdOf(this)); }

void Behaviour::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    const bool was = mEnabled;
    mEnabled = enabled;
    World::OnEnabledChanged(this, was);
}

bool Behaviour::IsActiveAndEnabled() const { return mEnabled && GetGameObject()->ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    // Routines stop when their host's object goes inactive, so none may start on an inactive one.
    if (!GetGameObject()->ActiveInHierarchy()) {
        Log::Error("[Routine] cannot start a routine on \"" + GetGameObject()->Name() + "\": the object is inactive");
        return {};
    }
    return RoutineScheduler::Start(HostIdOf(this), std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::StopAllHostedBy(HostIdOf(this)); }

}  // namespace engine
