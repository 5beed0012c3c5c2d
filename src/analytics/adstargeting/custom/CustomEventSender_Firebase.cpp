/*
 * Logs each milestone name and passes it to Firebase once Firebase was reported usable.
 */
#include "analytics/adstargeting/custom/CustomEventSender_Firebase.h"

#include <utility>

#include "engine/log/Log.h"
#include "sdk/firebase/Firebase.h"
#include "services/FirebaseInitializer.h"

namespace brenlow::analytics::adstargeting::custom {

void CustomEventSender_Firebase::Init(std::function<void()> complete) {
    // Needs a shared_ptr owner: without one the weak pointer is empty and mIsInited is never set.
    std::weak_ptr<CustomEventSender_Firebase> self = weak_from_this();
    services::FirebaseInitializer::CheckCanUseFirebase([self, complete = std::move(complete)](bool canUse) {
        if (auto sender = self.lock(); sender && canUse) {
            sdk::Firebase::Current().SetAnalyticsCollectionEnabled(true);
            sender->mIsInited = true;
        }
        // Runs even when the sender is gone, so a caller counting completions is not left waiting.
        if (complete) complete();
    });
}

void CustomEventSender_Firebase::SendEvent(const std::string& name) {
    engine::Log::Info("[CustomEventSender_Firebase::SendEvent] " + name);
    if (mIsInited) sdk::Firebase::Current().LogEvent(name);
}

}  // namespace brenlow::analytics::adstargeting::custom
