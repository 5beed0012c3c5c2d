/*
 * Extracts a target number from an object name in three steps: cut out the piece after the first
 * underscore, clean it, then read its digits by hand. Any step that finds nothing usable returns
 * no value, so a caller never gets a partly read number.
 */
#include "game/TargetNameRule.h"

#include <cctype>
#include <climits>

namespace brenlow::game {

namespace {

// The cast is needed because isspace is undefined for negative char values.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<int> TargetNameRule::Parse(const std::string& name) {
    const std::size_t first = name.find('_');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = name.find('_', first + 1);
    // "circle_id12_b" gives "id12"; a name ending in its only underscore gives an empty piece,
    // which is rejected below.
    std::string piece = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (const std::size_t dot = piece.find('.'); dot != std::string::npos) piece.resize(dot);
    for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Every "id" goes in one left-to-right pass, so "iidd" leaves "id" and then fails as a number.
    std::string stripped;
    stripped.reserve(piece.size());
    for (std::size_t k = 0; k < piece.size();) {
        if (piece.compare(k, 2, "id") == 0) {
            k += 2;
        } else {
            stripped += piece[k++];
        }
    }
    std::size_t b = 0, e = stripped.size();
    while (b < e && IsBlank(stripped[b])) ++b;
    while (e > b && IsBlank(stripped[e - 1])) --e;
    if (b == e) return std::nullopt;

    bool negative = false;
    if (stripped[b] == '-' || stripped[b] == '+') {
        negative = stripped[b] == '-';
        ++b;
    }
    // A sign with no digits after it is not a number.
    if (b == e) return std::nullopt;
    long long value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(stripped[i]))) return std::nullopt;
        value = value * 10 + (stripped[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow. The extra 1 lets the
        // magnitude of INT_MIN through; the range test below then rejects it when positive.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace brenlow::game
