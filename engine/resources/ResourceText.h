#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Clean-up applied to text resources before they are parsed. Linear in the text and without
/// recursion, so a resource of any length (26,000 blank lines) costs one pass.
class ResourceText {
public:
    ResourceText() = delete;
    /// The text with every line feed removed (runs of them vanish).
    static std::string RemoveLineFeeds(std::string_view text);
    /// The text with every line feed and carriage return removed.
    static std::string RemoveLineBreaks(std::string_view text);
};

}  // namespace engine
