/*
 * Loads the reminder lists of the week and checks them before use. Load reads the resource and
 * hands its text to Parse, which accepts the set as a whole or rejects it with one reason. Day
 * maps a day index to its list, and the other methods reach the lists through it.
 */
#include "push/PushNotifiesSet.h"

#include <set>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace brenlow::push {

// Indexes start at 0 while the list names start at 1, so day 0 is DayList1 and day 6 is DayList7;
// other values give null.
const std::vector<PushNotify>* PushNotifiesSet::Day(int day) const {
    switch (day) {
        case 0: return &DayList1;
        case 1: return &DayList2;
        case 2: return &DayList3;
        case 3: return &DayList4;
        case 4: return &DayList5;
        case 5: return &DayList6;
        case 6: return &DayList7;
        default: return nullptr;
    }
}

const PushNotify* PushNotifiesSet::Find(int day, const std::string& id) const {
    const std::vector<PushNotify>* list = Day(day);
    if (!list) return nullptr;
    for (const PushNotify& p : *list)
        if (p.ID == id) return &p;
    return nullptr;
}

bool PushNotifiesSet::Empty() const {
    // The result of Day is dereferenced unchecked, so kDays must not exceed the seven cases there.
    for (int d = 0; d < static_cast<int>(kDays); ++d)
        if (!Day(d)->empty()) return false;
    return true;
}

std::optional<PushNotifiesSet> PushNotifiesSet::Parse(std::string_view text, std::string& error) {
    std::optional<PushNotifiesSet> set = engine::JsonRecord::TryFromJson<PushNotifiesSet>(text, &error);
    if (!set) return std::nullopt;
    // Zero passes; only a negative value rejects the set.
    if (set->MinMinutesToPushNotify < 0) {
        error = "MinMinutesToPushNotify is negative";
        return std::nullopt;
    }
    for (int d = 0; d < static_cast<int>(kDays); ++d) {
        // A new set for each day, so an ID must be unique within its list but may recur on another
        // day. Find therefore needs the day as well as the ID.
        std::set<std::string> ids;
        for (const PushNotify& p : *set->Day(d)) {
            const std::string where = "DayList" + std::to_string(d + 1);
            if (p.ID.empty()) {
                error = where + " has an entry without an ID";
                return std::nullopt;
            }
            if (!ids.insert(p.ID).second) {
                error = where + " has the ID \"" + p.ID + "\" twice";
                return std::nullopt;
            }
            if (p.StartTimeHour < 0 || p.StartTimeHour > 23 || p.StartTimeMinutes < 0 || p.StartTimeMinutes > 59) {
                error = where + " entry \"" + p.ID + "\" has no time of day (hour 0-23, minute 0-59)";
                return std::nullopt;
            }
        }
    }
    return set;
}

// Failure is logged, not returned: a missing or rejected resource gives a default-constructed set,
// so callers need no error path.
PushNotifiesSet PushNotifiesSet::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(ResourcePath);
    if (!text) {
        engine::Log::Error("[PushNotifyManager] the notification set \"" + std::string(ResourcePath) +
                           "\" is missing; no reminders are planned");
        return {};
    }
    std::string error;
    std::optional<PushNotifiesSet> set = Parse(*text, error);
    if (!set) {
        engine::Log::Error("[PushNotifyManager] the notification set is unusable (" + error + "); no reminders are planned");
        return {};
    }
    return *set;
}

}  // namespace brenlow::push
