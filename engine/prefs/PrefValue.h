#pragma once

#include <string>
#include <variant>

namespace engine {

/// The type a preference was written as; the numbers are what the store file holds.
enum class PrefType { Int = 1, Float = 2, String = 3 };

/// One preference value: an int, a float or a string.
using PrefValue = std::variant<int, float, std::string>;

/// The type of a value.
PrefType PrefTypeOf(const PrefValue& value);

/// Lower-case name of a type ("int", "float", "string").
const char* PrefTypeName(PrefType type);

/// The value as text: decimal for numbers (floats round-trip exactly), the string itself otherwise.
std::string PrefValueText(const PrefValue& value);

}  // namespace engine
