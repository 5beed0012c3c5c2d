#pragma once

#include <string_view>

namespace brenlow::ads {

/// The outcome of one ad show.
enum class AdShowResTypes {
    ClickAndWatch = 0,  ///< watched to the end and clicked
    Watched = 1,        ///< watched to the end
    Canceled = 2,       ///< closed early, or refused (another show runs, no provider)
    Clicked = 3,        ///< clicked but not watched to the end
    NotReady = 4,       ///< nothing could be shown
};

/// The enumerator name of an outcome ("" for a value outside the enumeration).
constexpr std::string_view AdShowResTypesName(AdShowResTypes result) {
    switch (result) {
        case AdShowResTypes::ClickAndWatch: return "ClickAndWatch";
        case AdShowResTypes::Watched: return "Watched";
        case AdShowResTypes::Canceled: return "Canceled";
        case AdShowResTypes::Clicked: return "Clicked";
        case AdShowResTypes::NotReady: return "NotReady";
    }
    return "";
}

}  // namespace brenlow::ads
