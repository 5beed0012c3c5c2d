#pragma once

#include <memory>
#include <string>

#include "analytics/adstargeting/custom/ICustomEventSender.h"

namespace brenlow::analytics::adstargeting::custom {

/// Sends the play-time milestones to the remote-analytics SDK, once it was reported usable (events
/// before that, or when it cannot be used, are dropped; the milestone still counts as sent).
class CustomEventSender_Firebase : public ICustomEventSender,
                                   public std::enable_shared_from_this<CustomEventSender_Firebase> {
public:
    /// Asks whether the SDK can be used; when it can, switches collection on. `complete` runs either way.
    void Init(std::function<void()> complete) override;
    void SendEvent__ads_watched_d0_10() override {}
    void SendEvent__ads_watched_d0_20() override {}
    void SendEvent__ads_watched_d0_25() override {}
    void SendEvent__playtime_secs_650() override { SendEvent("playtime_650"); }
    void SendEvent__playtime_secs_1150() override { SendEvent("playtime_1150"); }
    void SendEvent__playtime_secs_1500() override { SendEvent("playtime_1500"); }
    void SendEvent__level_d0_60() override {}
    void SendEvent__level_d0_75() override {}
    void SendEvent__level_d0_90() override {}
    void SendEvent__level_d7_120() override {}
    void SendEvent__level_d7_150() override {}
    void SendEvent__level_d7_180() override {}

    /// True once the SDK was reported usable.
    bool IsInited() const { return mIsInited; }

private:
    void SendEvent(const std::string& name);

    bool mIsInited = false;
};

}  // namespace brenlow::analytics::adstargeting::custom
