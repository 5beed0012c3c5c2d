#pragma once

#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::analytics::gameevents {

/// The analytics sink of the product events: merges each event's parameters with the pipeline's,
/// reports it to the analytics SDK and has the SDK send at once the events that matter most. Keeps
/// its life-cycle module inactive until its turn in the ordered start.
class YandexAppMetrciaManager : public engine::Behaviour,
                                public IGameEventsAnalytics,
                                public brenlow::services::initordermanager::IInitOrderService {
public:
    void SendEvent(GameEventsNames eventName, const engine::ParamMap& parameters,
                   const engine::ParamMap& additionalParameters) override;
    /// Activates the module's object, waits one frame and completes.
    engine::Task<void> InitService(engine::CancellationToken token) override;

    /// True for the events the SDK is asked to send at once.
    static bool IsFlushedAtOnce(GameEventsNames eventName);
    /// The event's parameters followed by the added ones whose key it does not have.
    static engine::ParamMap Merge(const engine::ParamMap& parameters, const engine::ParamMap& additionalParameters);
    /// The module found among the children (null when there is none).
    YandexAppMetricaLifeCycleModule* LifeCycleModule() const;

    /// Registers the component (it has no prefab fields).
    static void Register();

protected:
    void Awake() override;

private:
    engine::Routine CompleteNextFrame(engine::TaskCompletionSource<void> done);

    engine::Ref<YandexAppMetricaLifeCycleModule> mLifeCycleModule;
};

}  // namespace brenlow::analytics::gameevents
