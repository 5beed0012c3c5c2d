#pragma once

#include <functional>
#include <string>

#include "analytics/adstargeting/custom/ICustomEventSender.h"
#include "engine/events/EventConnection.h"

namespace brenlow::analytics::adstargeting::custom {

/// Sends the play-time milestones to the attribution SDK as in-app events without values, once the
/// SDK has started; until the SDK answers its start, Init waits for it.
class CustomEventSender_Appsflyer : public ICustomEventSender {
public:
    /// Completes at once when the SDK has started, otherwise when it answers its start.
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

    /// True once the SDK has started.
    bool IsInited() const { return mIsInited; }

private:
    void OnInit(bool started);
    void SendEvent(const std::string& name);

    std::function<void()> mInitCompleteCallback;
    bool mIsInited = false;
    engine::EventConnection mInitConnection;
};

}  // namespace brenlow::analytics::adstargeting::custom
