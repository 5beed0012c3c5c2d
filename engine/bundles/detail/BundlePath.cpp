/*
 * Turns a bundle address into a disk path by testing prefixes in order: network addresses are
 * refused, then the jar and file forms are taken apart, then other schemes are refused and the
 * rest passes as a plain path. Percent escapes are decoded in file URLs and in the part of a jar
 * address before "!/"; plain paths keep theirs.
 */
#include "engine/bundles/detail/BundlePath.h"

#include <cctype>

namespace engine {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// file:// paths may carry %-escapes (spaces and the like).
std::optional<std::string> Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // Both hex digits must be present: "%20" becomes a space, while "%2" at the end of the
        // text refuses the whole address.
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            return std::nullopt;
        }
        const char c = static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        // ToFilePath looks for NUL only in the undecoded text, so "%00" has to be caught here.
        if (c == '\0') return std::nullopt;
        out.push_back(c);
        i += 2;
    }
    return out;
}

}  // namespace

bool BundlePath::IsNetwork(const std::string& a) { return StartsWith(a, "http://") || StartsWith(a, "https://"); }

std::optional<std::string> BundlePath::ToFilePath(const std::string& address) {
    if (address.empty() || address.find('\0') != std::string::npos || IsNetwork(address)) return std::nullopt;
    if (StartsWith(address, "jar:file://")) {
        const std::string rest = address.substr(11);
        const std::size_t bang = rest.find("!/");
        if (bang == std::string::npos) return std::nullopt;
        auto base = Unescape(rest.substr(0, bang));
        if (!base) return std::nullopt;
        std::string inner = rest.substr(bang + 2);
        if (!base->empty() && base->back() == '/') base->pop_back();
        return *base + "/" + inner;
    }
    if (StartsWith(address, "file://")) return Unescape(address.substr(7));
    if (address.find("://") != std::string::npos) return std::nullopt;
    return address;
}

}  // namespace engine
