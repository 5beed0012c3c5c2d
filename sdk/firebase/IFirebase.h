#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/firebase/DependencyStatus.h"
#include "sdk/firebase/FirebaseParameter.h"

namespace sdk {

/// The remote-analytics SDK as the game uses it: the dependency check, the analytics collection
/// switch and events with typed parameters. Main thread only; the check is answered later, never
/// inside the call.
class IFirebase {
public:
    virtual ~IFirebase() = default;
    /// Checks (and tries to fix) what the SDK needs on the device; `done` hears the status.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// Switches analytics collection on or off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// One event with its parameters (none for an event without).
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {}) = 0;
};

}  // namespace sdk
