#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "push/SavedNotify.h"

namespace brenlow::push {

/// The planned week as it is saved under "savedata_scheduled_dates".
struct SavedNotifies {
    /// The planned reminders, in planning order.
    std::vector<SavedNotify> SavedNotifiesList;

    /// The saved text.
    std::string ToJson() const;
    /// Reads the saved text; none with `error` set when it is not such a record.
    static std::optional<SavedNotifies> FromJson(std::string_view text, std::string& error);

    template <class V>
    void Fields(V& v) {
        v("SavedNotifiesList", SavedNotifiesList);
    }
};

}  // namespace brenlow::push
