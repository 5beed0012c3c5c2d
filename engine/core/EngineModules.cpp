/*
 * Sets up engine services in a fixed order: a network-phase hook that polls web requests, then the
 * asset load and routine scheduler installs.
 */
#include "engine/core/EngineModules.h"

#include "engine/bundles/AssetLoadRequest.h"
#include "engine/core/FrameLoop.h"
#include "engine/net/WebRequestManager.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

namespace {
void PollWeb(void*) { WebRequestManager::Poll(); }
}  // namespace

void EngineModules::InstallAll() {
    FrameLoop::AddHook(FramePhase::Network, &PollWeb);
    AssetLoadRequest::Install();
    RoutineScheduler::Install();
}

}  // namespace engine
