/*
 * Marks its whole game object, so components beside it persist too.
 */
#include "debug/ReporterManager.h"

#include "engine/core/GameObject.h"

namespace brenlow::debug {

void ReporterManager::Start() { engine::DontDestroyOnLoad(GetGameObject()); }

}  // namespace brenlow::debug
