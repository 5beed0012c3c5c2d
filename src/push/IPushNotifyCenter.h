#pragma once

#include <functional>
#include <string>

#include "engine/time/DateTime.h"

namespace brenlow::push {

/// The device side of the reminders: set up once, post a notification for a local time, cancel them all.
class IPushNotifyCenter {
public:
    virtual ~IPushNotifyCenter() = default;
    /// Sets the device side up; `complete(true)` once it can post, `complete(false)` if it cannot.
    virtual void Init(std::function<void(bool)> complete) = 0;
    /// Posts three test notifications one, two and three minutes from now.
    virtual void ScheduleTest() = 0;
    /// Posts a notification with `title` and `descr` at the local time `fireTime`; `id` is its intent data.
    virtual void SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                            engine::DateTime fireTime) = 0;
    /// Cancels every notification of the game, pending and shown.
    virtual void CancelAllNotify() = 0;
};

}  // namespace brenlow::push
