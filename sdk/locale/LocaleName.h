#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

/// The three codes of a locale: language (lower case), region (upper case), script (title case).
struct LocaleCodes {
    std::string Language;
    std::string Region;
    std::string Script;
    bool operator==(const LocaleCodes&) const = default;
};

/// Reads a locale name: POSIX forms ("pt_BR.UTF-8", "zh_TW", "sr_RS@latin", "de_DE@euro") and
/// language tags ("zh-Hant-TW", "en-US"). "C", "POSIX" and an empty name give empty codes; a name
/// that is neither form gives none.
std::optional<LocaleCodes> ParseLocaleName(std::string_view name);

}  // namespace sdk
