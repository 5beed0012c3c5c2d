#include "engine/core/EngineModules.h"

#include "engine/routines/RoutineScheduler.h"

namespace engine {

void EngineModules::InstallAll() {
    RoutineScheduler::Install();
}

}  // namespace engine
