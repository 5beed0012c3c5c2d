#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

Behaviour::~Behaviour() { RoutineScheduler::StopAllHostedBy(this); }

void Behaviour::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    const bool was = mEnabled;
    mEnabled = enabled;
    World::OnEnabledChanged(this, was);
}

bool Behaviour::IsActiveAndEnabled() const { return mEnabled && GetGameObject()->ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::StopAllHostedBy(this); }

}  // namespace engine
