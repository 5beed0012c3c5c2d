/*
 * Reads the number of a target spot out of its object name, and builds such names. Parse narrows
 * the text step by step and gives no number as soon as a step fails; "circle_id12.png" goes
 * through "id12.png", "id12" and "12" to 12. Names from Make read back to the same number.
 */
#include "content/levelgen/TargetNameRule.h"

#include <cctype>
#include <climits>

namespace levelgen {

std::optional<int> TargetNameRule::Parse(const std::string& name) {
    size_t first = name.find('_');
    if (first == std::string::npos) return std::nullopt;
    size_t second = name.find('_', first + 1);
    // Without a second "_" the piece runs to the end of the name; with one, "a_5_b" gives "5".
    std::string piece = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    size_t dot = piece.find('.');
    if (dot != std::string::npos) piece.resize(dot);
    for (char& ch : piece) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // One left-to-right pass, as a plain replace-all does: "iidd" leaves "id".
    std::string stripped;
    for (size_t k = 0; k < piece.size();) {
        if (piece.compare(k, 2, "id") == 0) {
            k += 2;
        } else {
            stripped += piece[k++];
        }
    }
    piece = stripped;
    size_t b = 0, e = piece.size();
    while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
    piece = piece.substr(b, e - b);
    if (piece.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (piece[0] == '-' || piece[0] == '+') {
        negative = piece[0] == '-';
        i = 1;
    }
    if (i >= piece.size()) return std::nullopt;
    long long value = 0;
    for (; i < piece.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(piece[i]))) return std::nullopt;
        value = value * 10 + (piece[i] - '0');
        // Stopping here keeps long digit strings from overflowing. One above INT_MAX is let
        // through because "-2147483648" is a valid int; without the minus sign the check after the
        // loop refuses it.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::string TargetNameRule::Make(int n) { return "circle_id" + std::to_string(n); }

}  // namespace levelgen
