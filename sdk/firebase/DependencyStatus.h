#pragma once

#include <string_view>

namespace sdk {

/// What the remote-analytics SDK's dependency check found.
enum class DependencyStatus {
    Available = 0,                  ///< everything the SDK needs is there
    UnavailableDisabled = 1,        ///< a needed service is switched off
    UnavailableInvalid = 2,         ///< a needed service is broken
    UnavailableMissing = 3,         ///< a needed service is not installed
    UnavailablePermission = 4,      ///< a permission is missing
    UnavailableUpdateRequired = 5,  ///< a needed service must be updated
    UnavailableUpdating = 6,        ///< a needed service is being updated
    UnavailableOther = 7,           ///< anything else
};

/// The status's name ("Available", "UnavailableMissing", …).
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace sdk
