/*
 * Filters characters out of text in a single pass, joining the lines around a removed break
 * without a space.
 */
#include "engine/resources/ResourceText.h"

#include <algorithm>

namespace engine {

// Carriage returns stay, so "a\r\nb" becomes "a\rb".
std::string ResourceText::RemoveLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\n'; });
    return out;
}

std::string ResourceText::RemoveLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\n' && c != '\r'; });
    return out;
}

}  // namespace engine
