#pragma once

#include <memory>

#include "sdk/notifications/ILocalNotifications.h"

namespace sdk {

/// The local-notification service in use: the desktop stand-in with the settings in use unless
/// another was set.
class LocalNotifications {
public:
    /// The service in use (never null; made on first use).
    static ILocalNotifications& Current();
    /// Uses `service` from now on (null: a desktop stand-in is made again on next use).
    static void Set(std::shared_ptr<ILocalNotifications> service);
};

}  // namespace sdk
