#include "sdk/vibration/Vibration.h"

#include "engine/modules/EngineModules.h"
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

// The engine's reset (tests, tools) goes back to the desktop vibration.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
