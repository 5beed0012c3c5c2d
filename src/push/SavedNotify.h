#pragma once

#include <cstdint>
#include <string>

namespace brenlow::push {

/// One planned reminder as it is saved: its local fire time, its ID and its day index.
struct SavedNotify {
    /// Local fire time in ticks.
    std::int64_t Ticks = 0;
    /// The reminder's ID.
    std::string ID;
    /// Day index, 0 = DayList1 .. 6 = DayList7.
    int Day = 0;

    template <class V>
    void Fields(V& v) {
        v("Ticks", Ticks);
        v("ID", ID);
        v("Day", Day);
    }
};

}  // namespace brenlow::push
