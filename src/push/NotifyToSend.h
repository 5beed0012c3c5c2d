#pragma once

#include "engine/time/DateTime.h"
#include "push/PushNotify.h"

namespace brenlow::push {

/// A reminder of the week being planned: the entry, when it fires (local) and its day index.
struct NotifyToSend {
    PushNotify Notify;
    engine::DateTime FireTime{0, engine::DateTimeKind::Local};
    int DayNum = 0;
};

}  // namespace brenlow::push
