#include "sdk/notifications/LocalNotifications.h"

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

}  // namespace sdk
