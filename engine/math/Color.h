#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Colour with components in 0..1 (straight, not premultiplied alpha).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    /// Component-wise interpolation without clamping.
    static Color Lerp(const Color& x, const Color& y, float t);
    /// Parses "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    /// "#RRGGBBAA".
    std::string ToHex() const;
    /// The same colour with another alpha.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace engine
