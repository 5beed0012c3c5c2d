/*
 * Converts colours between floats in 0..1 and hex text with two digits per component, and blends
 * them.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // The text is # plus whole pairs, so i + 2 stays in range. In "#FF8000" the pair 80 at i = 2
    // gives 128 / 255, about 0.502, in c[1]; alpha keeps its 1.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i + 1]);
        const int lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

std::string Color::ToHex() const {
    // Rounded to nearest, not cut: 0.5 gives 127.5, which becomes 128 and is written as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

}  // namespace engine
