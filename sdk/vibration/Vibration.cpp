#include "sdk/vibration/Vibration.h"

#include "sdk/vibration/DesktopVibration.h"

namespace sdk {

namespace {
std::shared_ptr<IVibration>& Slot() {
    static std::shared_ptr<IVibration> service;
    return service;
}
}  // namespace

IVibration& Vibration::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopVibration>();
    return *slot;
}

void Vibration::Set(std::shared_ptr<IVibration> service) { Slot() = std::move(service); }

}  // namespace sdk
