#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "push/PushNotify.h"

namespace brenlow::push {

/// The weekly reminder schedule shipped with the game (the text resource "pushNotifiesSets"): the
/// reminders of each of seven days, day 1 being the first day of a planned week.
struct PushNotifiesSet {
    /// The resource path.
    static constexpr std::string_view ResourcePath = "pushNotifiesSets";
    /// Days in the schedule.
    static constexpr std::size_t kDays = 7;

    /// A reminder is sent only if it fires more than this many minutes after now.
    int MinMinutesToPushNotify = 10;
    std::vector<PushNotify> DayList1, DayList2, DayList3, DayList4, DayList5, DayList6, DayList7;

    /// The list of day index `day` (0 = DayList1 .. 6 = DayList7); null outside 0..6.
    const std::vector<PushNotify>* Day(int day) const;
    /// The entry of day index `day` with `id`, or null.
    const PushNotify* Find(int day, const std::string& id) const;
    /// True when no day has a reminder.
    bool Empty() const;

    /// Reads a set; none with `error` set to one line when the text is not a set, an hour or minute is
    /// out of range, an ID is empty or repeats within a day, or the minimum is negative.
    static std::optional<PushNotifiesSet> Parse(std::string_view text, std::string& error);
    /// Loads the shipped set; an empty set (with one error line) when it is missing or unusable.
    static PushNotifiesSet Load();

    template <class V>
    void Fields(V& v) {
        v("MinMinutesToPushNotify", MinMinutesToPushNotify);
        v("DayList1", DayList1);
        v("DayList2", DayList2);
        v("DayList3", DayList3);
        v("DayList4", DayList4);
        v("DayList5", DayList5);
        v("DayList6", DayList6);
        v("DayList7", DayList7);
    }
};

}  // namespace brenlow::push
