#include "sdk/appsflyer/AppsFlyer.h"

#include "engine/modules/EngineModules.h"
#include "sdk/appsflyer/DesktopAppsFlyer.h"

namespace sdk {

namespace {

std::shared_ptr<IAppsFlyer>& Slot() {
    // Never destroyed: the SDK must not close its files while other statics are being torn down.
    static auto* sdk = new std::shared_ptr<IAppsFlyer>();
    return *sdk;
}

}  // namespace

IAppsFlyer& AppsFlyer::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopAppsFlyer>();
    return *slot;
}

void AppsFlyer::Set(std::shared_ptr<IAppsFlyer> sdk) { Slot() = std::move(sdk); }

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
