#include "game/state/RoutinerInstance.h"

#include "engine/modules/EngineModules.h"

#include <algorithm>

namespace brenlow::game {

std::vector<RoutinerInstance*> RoutinerInstance::listObjs;

void RoutinerInstance::Awake() {
    listObjs.push_back(this);
    engine::DontDestroyOnLoad(GetGameObject());
}

void RoutinerInstance::OnDestroy() {
    // An instance destroyed from outside (scene teardown) must not stay listed.
    Unlist();
}

void RoutinerInstance::Unlist() { listObjs.erase(std::remove(listObjs.begin(), listObjs.end(), this), listObjs.end()); }

void RoutinerInstance::ProcessWork(engine::Routine routine) { StartRoutine(DestroyWhenComplete(std::move(routine))); }

engine::Routine RoutinerInstance::DestroyWhenComplete(engine::Routine routine) {
    co_await routine;
    Unlist();
    // The scheduler ends this routine when it next suspends, so nothing here runs after the destroy.
    engine::DestroyImmediate(GetGameObject());
}

void RoutinerInstance::StopWork() {
    StopAllRoutines();
    Unlist();
    engine::DestroyImmediate(GetGameObject());
}

void RoutinerInstance::ClearAll() {
    const std::vector<RoutinerInstance*> instances = listObjs;
    listObjs.clear();
    for (RoutinerInstance* instance : instances) engine::DestroyImmediate(instance->GetGameObject());
}

// The engine's reset (tests, tools) ends the detached routines with their hosts.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&RoutinerInstance::ClearAll);

}  // namespace brenlow::game
