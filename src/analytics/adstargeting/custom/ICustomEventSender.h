#pragma once

#include <functional>

namespace brenlow::analytics::adstargeting::custom {

/// One service that receives the milestones of a new player. Only the play-time milestones are
/// events; the ad and level milestones are hook points.
class ICustomEventSender {
public:
    virtual ~ICustomEventSender() = default;

    /// Starts the sender; `complete` runs once it knows whether its service can be used.
    virtual void Init(std::function<void()> complete) = 0;
    /// The 10th ad watched on day 0.
    virtual void SendEvent__ads_watched_d0_10() = 0;
    /// The 20th ad watched on day 0.
    virtual void SendEvent__ads_watched_d0_20() = 0;
    /// The 25th ad watched on day 0.
    virtual void SendEvent__ads_watched_d0_25() = 0;
    /// 650 seconds since the first start.
    virtual void SendEvent__playtime_secs_650() = 0;
    /// 1150 seconds since the first start.
    virtual void SendEvent__playtime_secs_1150() = 0;
    /// 1500 seconds since the first start.
    virtual void SendEvent__playtime_secs_1500() = 0;
    /// Level 60 reached on day 0.
    virtual void SendEvent__level_d0_60() = 0;
    /// Level 75 reached on day 0.
    virtual void SendEvent__level_d0_75() = 0;
    /// Level 90 reached on day 0.
    virtual void SendEvent__level_d0_90() = 0;
    /// Level 120 reached in the first week.
    virtual void SendEvent__level_d7_120() = 0;
    /// Level 150 reached in the first week.
    virtual void SendEvent__level_d7_150() = 0;
    /// Level 180 reached in the first week.
    virtual void SendEvent__level_d7_180() = 0;
};

}  // namespace brenlow::analytics::adstargeting::custom
