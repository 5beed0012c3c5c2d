#pragma once

#include "analytics/gameevents/GameEventsNames.h"
#include "engine/json/ParamMap.h"

namespace brenlow::analytics::gameevents {

/// A destination of the product events (the analytics services).
class IGameEventsAnalytics {
public:
    virtual ~IGameEventsAnalytics() = default;
    /// Receives one normalised event: its own parameters and those the pipeline added.
    virtual void SendEvent(GameEventsNames eventName, const engine::ParamMap& parameters,
                           const engine::ParamMap& additionalParameters) = 0;
};

}  // namespace brenlow::analytics::gameevents
