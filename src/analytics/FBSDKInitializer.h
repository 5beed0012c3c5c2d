#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "services/initordermanager/IInitOrderService.h"
#include "services/initordermanager/InitServiceTasks.h"

namespace brenlow::analytics {

/// Initialises the social SDK once, however many callers ask: callers during a running initialisation
/// are answered in call order when it ends, a caller after a success at once, and a caller after a
/// failure starts a new attempt. An attempt the SDK never answers ends as a failure after the ordered
/// start's limit (3 s), so the flag of an initialisation in progress never stays set; should the SDK
/// still succeed later, the application is activated then. The attempt runs on the detached runner,
/// so it outlives the scene object that asked. While the SDK covers the game with its own interface
/// the game's time stands still.
class FBSDKInitializer : public engine::Behaviour, public services::initordermanager::IInitOrderService {
public:
    /// Initialises the SDK if needed and calls back with whether it is initialised.
    static void InitFBSDK(std::function<void(bool inited)> callback);
    /// True while an initialisation runs.
    static bool InitInProcess() { return initInProcess; }
    /// Forgets a running initialisation's callers without answering them (the engine's reset).
    static void ResetState();

    /// InitFBSDK; completes when the initialisation ended, whichever way (or at once when `token`
    /// is cancelled).
    engine::Task<void> InitService(engine::CancellationToken token) override;

private:
    struct Attempt;
    static engine::Routine InitRoutine();
    static void OnHideUnity(bool isGameShown);
    static void OnLateInit();
    static std::vector<std::function<void(bool)>>& Callbacks();

    static inline bool initInProcess = false;
    bool mRequested = false;
    services::initordermanager::InitServiceTasks mInitTasks;
};

}  // namespace brenlow::analytics
