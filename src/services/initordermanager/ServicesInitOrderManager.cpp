/*
 * Starts two groups of services: the immediate ones together in Start, without waiting for them,
 * and the ordered ones one after another when InitServices is called. RunOrdered waits for each
 * service's task frame by frame, up to a timeout, and reports progress after each. Each group has
 * its own cancellation source, and OnDestroy cancels both.
 */
#include "services/initordermanager/ServicesInitOrderManager.h"

#include <algorithm>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/NextFrame.h"
#include "engine/time/Time.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::services::initordermanager {

namespace {

// The service interface of a listed object: the listed component itself or another on its object.
IInitOrderService* ServiceOf(engine::Behaviour* listed) {
    if (!listed) return nullptr;
    // The listed component wins over its neighbours; otherwise the first match in component order
    // is used.
    if (auto* service = dynamic_cast<IInitOrderService*>(listed)) return service;
    for (const auto& component : listed->GetGameObject()->Components())
        if (auto* service = dynamic_cast<IInitOrderService*>(component.get())) return service;
    return nullptr;
}

}  // namespace

void ServicesInitOrderManager::Start() {
    for (const auto& ref : m_ServicesStartImmediateList) {
        IInitOrderService* service = ServiceOf(ref.Get());
        if (!service) {
            engine::Log::Error("[ServicesInitializer] an immediate service entry has no IInitOrderService; skipped");
            continue;
        }
        service->InitService(mCancelImmediatesList.Token());
    }
}

void ServicesInitOrderManager::OnDestroy() {
    mCancelImmediatesList.Cancel();
    mCancelOrderedList.Cancel();
}

void ServicesInitOrderManager::InitServices(ProgressCallback onProgress, std::function<void()> complete) {
    // The list is copied into the coroutine, so later changes to the member do not disturb a
    // running loop.
    RunOrdered(m_ServicesByOrderList, mCancelOrderedList.Token(), std::move(onProgress), std::move(complete));
}

engine::Task<void> ServicesInitOrderManager::RunOrdered(std::vector<engine::Ref<engine::Behaviour>> services,
                                                        engine::CancellationToken token, ProgressCallback onProgress,
                                                        std::function<void()> complete) {
    // Each way out of the coroutine calls this once, just before it ends, which keeps the promise
    // that complete runs exactly once.
    auto finish = [&complete] {
        if (complete) complete();
    };
    co_await engine::Delay(0.3, token);
    if (token.IsCancellationRequested()) {
        finish();
        co_return;
    }
    const int n = static_cast<int>(services.size());
    int done = 0;
    // An empty group is complete from the start.
    if (onProgress) {
        if (n == 0) onProgress(1.0f, 1.0f);
        else onProgress(0.0f, 1.0f / static_cast<float>(n));
    }
    for (const auto& ref : services) {
        const double started = engine::Time::RealtimeSinceStartup();
        engine::Behaviour* listed = ref.Get();
        const std::string name = listed ? listed->GetGameObject()->Name() : std::string("<destroyed>");
        IInitOrderService* service = ServiceOf(listed);
        engine::Task<void> task;  // an absent service reads as a cancelled, hence completed, task
        if (service) task = service->InitService(token);
        else engine::Log::Error("[ServicesInitializer] service: " + name + "; no IInitOrderService on the object");
        while (!task.IsCompleted()) {
            co_await engine::NextFrame();
            // The token is read after each wait, so no progress is reported and no further service
            // is started once the manager is destroyed.
            if (token.IsCancellationRequested()) {
                finish();
                co_return;
            }
            // A timeout only ends the waiting. The token is not cancelled, so a slow service may
            // still finish while the next one starts.
            if (engine::Time::RealtimeSinceStartup() - started > TIMEOUTMILLISECONDS) break;
        }
        if (token.IsCancellationRequested()) {
            finish();
            co_return;
        }
        // Completed covers success, failure and cancellation alike; a missing service also lands
        // here.
        if (task.IsCompleted()) {
            std::ostringstream line;
            line << "[ServicesInitializer] service: " << name
                 << "; init secs: " << (engine::Time::RealtimeSinceStartup() - started) << ' ';
            engine::Log::Info(line.str());
        } else {
            engine::Log::Warning("[ServicesInitializer] service: " + name + "; init timout!");
        }
        // Timed-out and missing services count too, so progress always reaches 1. With four
        // services the first reports 0.25 and 0.5, and the last reports 1 and 1, since 1.25 is
        // capped.
        ++done;
        if (onProgress)
            onProgress(static_cast<float>(done) / static_cast<float>(n),
                       std::min(static_cast<float>(done + 1) / static_cast<float>(n), 1.0f));
        // This pause also follows the last service, so complete runs shortly after the final
        // progress report.
        co_await engine::Delay(0.2, token);
        if (token.IsCancellationRequested()) {
            finish();
            co_return;
        }
    }
    finish();
}

}  // namespace brenlow::services::initordermanager
