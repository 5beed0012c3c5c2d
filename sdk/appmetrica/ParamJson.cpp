/*
 * Writes a ParamMap as compact JSON at the end of the caller's string. AppendMap walks the
 * entries; keys and text values both pass through AppendString, which escapes them and uses
 * Utf8Length to replace malformed bytes, so the text it adds is valid UTF-8 whatever comes in.
 */
#include "sdk/appmetrica/ParamJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace sdk {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Reads the UTF-8 sequence at s[i]: its length when valid, otherwise 0 with `skip` set to the
// bytes of its longest valid beginning (at least 1), which together become one U+FFFD.
std::size_t Utf8Length(std::string_view s, std::size_t i, std::size_t& skip) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Past the end this gives -1, which fails every range check, so a sequence cut off by the end
    // of the text counts as invalid.
    auto at = [&](std::size_t k) -> int { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : -1; };
    auto in = [](int c, int lo, int hi) { return c >= lo && c <= hi; };
    skip = 1;
    if (b < 0x80) return 1;
    // lo and hi bound the second byte only. The narrowed ranges refuse overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4).
    int need = 0, lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte (80 to BF), or a lead byte that no valid sequence has (C0, C1,
        // F5 and up); skip stays 1.
        return 0;
    }
    for (int k = 1; k <= need; ++k) {
        const bool ok = k == 1 ? in(at(1), lo, hi) : in(at(static_cast<std::size_t>(k)), 0x80, 0xBF);
        if (!ok) {
            // The k bytes before the bad one were valid so far and are replaced together: in E2 82
            // 41 the check fails at k = 2, so E2 82 becomes one U+FFFD and 41 is read afresh as
            // "A".
            skip = static_cast<std::size_t>(k);
            return 0;
        }
    }
    return static_cast<std::size_t>(need + 1);
}

}  // namespace

void ParamJson::AppendString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t skip = 1;
            const std::size_t n = Utf8Length(text, i, skip);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                i += skip;
            } else {
                out.append(text.data() + i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void ParamJson::AppendValue(std::string& out, const engine::ParamMap::Value& value) {
    char buf[64];
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendString(out, *text);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, *integer);
        out.append(buf, r.ptr);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        out += *flag ? "true" : "false";
    } else {
        const double d = std::get<double>(value);
        // JSON has no way to write NaN or infinity.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        const std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
        out += digits;
        // to_chars writes 3.0 as "3", which would read as an integer, so it becomes "3.0"; "0.5"
        // and "1e+30" already show they are doubles.
        if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
    }
}

void ParamJson::AppendMap(std::string& out, const engine::ParamMap& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += '}';
}

std::string ParamJson::ToJson(const engine::ParamMap& map) {
    std::string out;
    // A rough guess to save reallocations; a longer result still fits, as the string grows.
    out.reserve(32 + map.Size() * 24);
    AppendMap(out, map);
    return out;
}

}  // namespace sdk
