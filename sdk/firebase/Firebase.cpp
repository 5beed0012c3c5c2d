#include "sdk/firebase/Firebase.h"

#include "engine/modules/EngineModules.h"
#include "sdk/firebase/DesktopFirebase.h"

namespace sdk {

namespace {

std::shared_ptr<IFirebase>& Slot() {
    // Never destroyed: the SDK must not close its files while other statics are being torn down.
    static auto* sdk = new std::shared_ptr<IFirebase>();
    return *sdk;
}

}  // namespace

IFirebase& Firebase::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopFirebase>();
    return *slot;
}

void Firebase::Set(std::shared_ptr<IFirebase> sdk) { Slot() = std::move(sdk); }

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Slot().reset(); });

}  // namespace sdk
