#include "sdk/notifications/LocalNotifications.h"

#include "engine/modules/EngineModules.h"
#include "sdk/notifications/DesktopLocalNotifications.h"
#include "sdk/notifications/NotificationsSettings.h"

namespace sdk {

namespace {
std::shared_ptr<ILocalNotifications>& Slot() {
    static std::shared_ptr<ILocalNotifications> service;
    return service;
}
}  // namespace

ILocalNotifications& LocalNotifications::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopLocalNotifications>(NotificationsSettings::Current());
    return *slot;
}

void LocalNotifications::Set(std::shared_ptr<ILocalNotifications> service) { Slot() = std::move(service); }

// The engine's reset (tests, tools) drops the service in use; the next use makes a stand-in again.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
