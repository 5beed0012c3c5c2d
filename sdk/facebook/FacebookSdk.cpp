#include "sdk/facebook/FacebookSdk.h"

#include "engine/modules/EngineModules.h"
#include "sdk/facebook/DesktopFacebookSdk.h"

namespace sdk {

namespace {

std::shared_ptr<IFacebookSdk>& Slot() {
    // Never destroyed: the SDK must not close its files while other statics are being torn down.
    static auto* sdk = new std::shared_ptr<IFacebookSdk>();
    return *sdk;
}

}  // namespace

IFacebookSdk& FacebookSdk::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopFacebookSdk>();
    return *slot;
}

void FacebookSdk::Set(std::shared_ptr<IFacebookSdk> sdk) { Slot() = std::move(sdk); }

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
