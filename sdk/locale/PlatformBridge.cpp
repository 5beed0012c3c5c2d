#include "sdk/locale/PlatformBridge.h"

#include "engine/modules/EngineModules.h"
#include "sdk/locale/DesktopPlatformBridge.h"

namespace sdk {

namespace {
std::shared_ptr<IPlatformBridge>& Slot() {
    static std::shared_ptr<IPlatformBridge> bridge;
    return bridge;
}
}  // namespace

IPlatformBridge& PlatformBridge::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopPlatformBridge>();
    return *slot;
}

void PlatformBridge::Set(std::shared_ptr<IPlatformBridge> bridge) { Slot() = std::move(bridge); }

// The engine's reset (tests, tools) goes back to the desktop bridge.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
