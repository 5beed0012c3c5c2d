/*
 * Runs a routine on a host object of its own and returns a reference to the host's component.
 */
#include "game/state/Routiner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace brenlow::game {

engine::Ref<RoutinerInstance> Routiner::StartRoutine(engine::Routine routine) {
    engine::GameObject* host = engine::GameObject::Create("[Routiner]");
    auto* instance = host->AddComponent<RoutinerInstance>();
    // Taken before the work starts, since a routine that never suspends destroys the instance
    // inside ProcessWork.
    engine::Ref<RoutinerInstance> ref(instance);
    instance->ProcessWork(std::move(routine));
    return ref;
}

}  // namespace brenlow::game
