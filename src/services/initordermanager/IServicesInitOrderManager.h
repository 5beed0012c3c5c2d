#pragma once

#include <functional>

namespace brenlow::services::initordermanager {

/// Starts the ordered group of outside services, reporting progress.
class IServicesInitOrderManager {
public:
    virtual ~IServicesInitOrderManager() = default;
    /// Progress sink: fraction done and fraction done after the next service, both 0..1.
    using ProgressCallback = std::function<void(float current, float next)>;
    /// Starts the ordered group; `complete` runs exactly once when it is through or cancelled.
    virtual void InitServices(ProgressCallback onProgress, std::function<void()> complete) = 0;
};

}  // namespace brenlow::services::initordermanager
