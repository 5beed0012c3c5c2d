/*
 * Turns address text into a Url or refuses it with a one-line reason. The text is first screened
 * for length and control characters, then goes one of two ways: file and package addresses are cut
 * up by hand, because their paths are plain and not percent-encoded, while http and https
 * addresses go through a libcurl URL handle whose parts are copied out one at a time. A refusal
 * returns nullopt and writes its reason if the caller passed a string for it.
 */
#include "engine/net/Url.h"

#include <charconv>
#include <memory>

#include <curl/curl.h>

namespace engine {

namespace {

// `prefix` must be given in lower case, since just `text` is folded. Folding ASCII by hand keeps
// the result independent of the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool HasControl(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // codes below 0x20 without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

std::optional<Url> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// file://PATH and jar:file://D!/rest: plain absolute paths, no host.
std::optional<Url> ParseFile(std::string_view text, std::string* why) {
    const bool package = StartsWithNoCase(text, "jar:file://");
    // 11 and 7 are the lengths of the two prefixes. Parse has matched one of them already, so
    // substr stays in range.
    std::string_view rest = text.substr(package ? 11 : 7);
    if (rest.empty() || rest.front() != '/')
        return Refuse(why, "a file address names an absolute path right after \"file://\" (no host)");
    std::string path;
    if (package) {
        const std::size_t bang = rest.find("!/");
        if (bang == std::string_view::npos) return Refuse(why, "a package address has no \"!/\" after its package path");
        // Skipping just the '!' keeps the slash after it: "/a/b.apk!/x" has its '!' at 8 and
        // becomes "/a/b.apk/x".
        path = std::string(rest.substr(0, bang)) + std::string(rest.substr(bang + 1));
    } else {
        path = std::string(rest);
    }
    // '?' and '#' are ordinary characters in a plain path, so the query and fragment flags stay
    // false here.
    Url url;
    url.scheme = "file";
    url.path = std::move(path);
    url.normalized = std::string(text);
    return url;
}

struct CurlUrlDeleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

// A part libcurl holds, or none when it is absent.
std::optional<std::string> Part(CURLU* h, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(h, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    // The string was allocated by libcurl and must go back through curl_free, hence the copy.
    curl_free(value);
    return out;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text, std::string* why) {
    if (text.empty()) return Refuse(why, "the address is empty");
    if (text.size() > MaxLength) return Refuse(why, "the address is longer than 4096 characters");
    if (HasControl(text)) return Refuse(why, "the address holds control characters");
    if (StartsWithNoCase(text, "file://") || StartsWithNoCase(text, "jar:file://")) return ParseFile(text, why);
    const bool http = StartsWithNoCase(text, "http://"), https = StartsWithNoCase(text, "https://");
    if (!http && !https) return Refuse(why, "the address is not an http://, https:// or file:// address");

    std::unique_ptr<CURLU, CurlUrlDeleter> h(curl_url());
    if (!h) return Refuse(why, "the address cannot be parsed (out of memory)");
    // No flags: a scheme is required, spaces and control codes are refused, nothing is guessed.
    const std::string copy(text);
    // A string_view need not end in a null, so libcurl gets a copy. HasControl has refused null
    // bytes already, so c_str() shows it the whole text.
    if (const CURLUcode rc = curl_url_set(h.get(), CURLUPART_URL, copy.c_str(), 0); rc != CURLUE_OK) {
        if (why) *why = std::string("the address is malformed (") + curl_url_strerror(rc) + ")";
        return std::nullopt;
    }
    if (Part(h.get(), CURLUPART_USER) || Part(h.get(), CURLUPART_PASSWORD) || Part(h.get(), CURLUPART_OPTIONS))
        return Refuse(why, "the address holds user-info (\"name:password@\")");
    if (Part(h.get(), CURLUPART_ZONEID)) return Refuse(why, "the address names an IPv6 zone");
    Url url;
    url.scheme = Lower(Part(h.get(), CURLUPART_SCHEME).value_or(""));
    if (!url.IsNetwork()) return Refuse(why, "the address is not an http:// or https:// address");
    url.host = Lower(Part(h.get(), CURLUPART_HOST).value_or(""));
    if (url.host.empty()) return Refuse(why, "the address has no host");
    if (const auto port = Part(h.get(), CURLUPART_PORT)) {
        int value = -1;
        const auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        // The digits must use up the whole part and fit an int; a port that is not written leaves
        // url.port at -1.
        if (ec != std::errc() || end != port->data() + port->size()) return Refuse(why, "the address has a malformed port");
        url.port = value;
    }
    url.path = Part(h.get(), CURLUPART_PATH).value_or("/");
    url.hasQuery = Part(h.get(), CURLUPART_QUERY).has_value();
    url.hasFragment = Part(h.get(), CURLUPART_FRAGMENT).has_value();
    url.normalized = Part(h.get(), CURLUPART_URL).value_or("");
    if (url.normalized.empty()) return Refuse(why, "the address cannot be parsed");
    return url;
}

}  // namespace engine
