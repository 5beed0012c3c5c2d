#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

/// One typed parameter of a remote-analytics event: a whole number, a double or a text.
struct FirebaseParameter {
    /// The value; a 32-bit integer is widened.
    using ValueType = std::variant<std::int64_t, double, std::string>;

    /// The parameter's name.
    std::string Name;
    /// Its value.
    ValueType Value;
};

}  // namespace sdk
