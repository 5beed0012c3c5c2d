/*
 * Classifies preference values and turns types and values into text, without keeping state.
 */
#include "engine/prefs/PrefValue.h"

#include <charconv>

namespace engine {

// The cases follow the order of alternatives in PrefValue; reordering that variant would tag
// values with the wrong type.
PrefType PrefTypeOf(const PrefValue& value) {
    switch (value.index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
    }
}

const char* PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "string";
}

std::string PrefValueText(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        // to_chars writes no terminating NUL, so the string ends at res.ptr.
        const auto res = std::to_chars(buf, buf + sizeof buf, *f);  // shortest text that reads back the same
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(value);
}

}  // namespace engine
