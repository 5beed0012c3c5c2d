#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace brenlow::services::initordermanager {

/// A service that takes part in the ordered start of the outside services.
class IInitOrderService {
public:
    virtual ~IInitOrderService() = default;
    /// Starts the service; the task completes (in any way) when it is ready or gave up.
    virtual engine::Task<void> InitService(engine::CancellationToken token) = 0;
};

}  // namespace brenlow::services::initordermanager
