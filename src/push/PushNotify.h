#pragma once

#include <string>

namespace brenlow::push {

/// One reminder of the weekly schedule: when on its day it shows and which texts it carries.
struct PushNotify {
    /// Identifier; the notification's intent data and the key that matches saved entries.
    std::string ID;
    /// Localisation key of the title.
    std::string TitleText;
    /// Localisation key of the body; the localised body may hold "%level%".
    std::string DescriptionText;
    /// Local hour of day, 0..23.
    int StartTimeHour = 0;
    /// Minute, 0..59.
    int StartTimeMinutes = 0;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("TitleText", TitleText);
        v("DescriptionText", DescriptionText);
        v("StartTimeHour", StartTimeHour);
        v("StartTimeMinutes", StartTimeMinutes);
    }
};

}  // namespace brenlow::push
