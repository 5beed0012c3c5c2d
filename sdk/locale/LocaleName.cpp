/*
 * Splits a locale name into language, script and region codes and brings each to its usual letter
 * case. The parser strips the modifier and the encoding, cuts the rest at '_' or '-', and then
 * accepts the parts in a fixed order. One part that does not fit makes the whole name invalid.
 */
#include "sdk/locale/LocaleName.h"

#include <cctype>
#include <vector>

namespace sdk {

namespace {

// True for an empty text, so callers test the length as well.
bool AllAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Title(std::string_view s) {
    std::string out = Lower(s);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// POSIX modifiers that name a script; others (euro, ...) say nothing about the script.
std::string ScriptOfModifier(std::string_view modifier) {
    const std::string m = Lower(modifier);
    if (m == "latin") return "Latn";
    if (m == "cyrillic") return "Cyrl";
    if (m == "devanagari") return "Deva";
    if (m == "arabic") return "Arab";
    return {};
}

}  // namespace

std::optional<LocaleCodes> ParseLocaleName(std::string_view name) {
    LocaleCodes codes;
    std::string_view modifier;
    // "sr_RS@latin" leaves "sr_RS" here and keeps "latin", which becomes the script "Latn" at the
    // end.
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty() || name == "C" || name == "POSIX") {
        // "@latin" alone is refused, while an empty name and ".UTF-8" give empty codes.
        if (!modifier.empty() && name.empty()) return std::nullopt;
        return codes;
    }

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the end to store the last part. A doubled separator, as in
    // "en__US", stores an empty part, which is refused below.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '_' || name[i] == '-') {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    const std::string_view language = parts[0];
    if (language.size() < 2 || language.size() > 3 || !AllAlpha(language)) return std::nullopt;
    codes.Language = Lower(language);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A script must come before the region: "zh-Hant-TW" is read, "zh-TW-Hant" is not.
        if (part.size() == 4 && AllAlpha(part) && codes.Script.empty() && codes.Region.empty()) {
            codes.Script = Title(part);
        } else if (((part.size() == 2 && AllAlpha(part)) || (part.size() == 3 && AllDigits(part))) &&
                   codes.Region.empty()) {
            codes.Region = Upper(part);
        } else {
            return std::nullopt;
        }
    }
    // A script written in the name wins over the modifier.
    if (codes.Script.empty() && !modifier.empty()) codes.Script = ScriptOfModifier(modifier);
    return codes;
}

}  // namespace sdk
