#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Task.h"
#include "services/initordermanager/IServicesInitOrderManager.h"

namespace brenlow::services::initordermanager {

/// Starts the outside services: the unordered group at once in its first frame, the ordered group
/// one after another on request, each with at most TIMEOUTMILLISECONDS seconds. Never fails: a slow
/// service is logged and left to finish in the background.
class ServicesInitOrderManager : public engine::Behaviour, public IServicesInitOrderManager {
public:
    /// Seconds allowed to each ordered service (seconds, whatever the name says).
    static constexpr float TIMEOUTMILLISECONDS = 3.0f;

    /// The ordered group, in start order; each object carries an IInitOrderService component.
    std::vector<engine::Ref<engine::Behaviour>> m_ServicesByOrderList;
    /// The unordered group.
    std::vector<engine::Ref<engine::Behaviour>> m_ServicesStartImmediateList;

    /// Starts the ordered group; see the class comment.
    void InitServices(ProgressCallback onProgress, std::function<void()> complete) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The chain copies what it needs, so it never touches the manager after it is destroyed.
    static engine::Task<void> RunOrdered(std::vector<engine::Ref<engine::Behaviour>> services,
                                         engine::CancellationToken token, ProgressCallback onProgress,
                                         std::function<void()> complete);

    engine::CancellationTokenSource mCancelImmediatesList;
    engine::CancellationTokenSource mCancelOrderedList;
};

}  // namespace brenlow::services::initordermanager
