#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An absolute address taken apart. http and https addresses are parsed by libcurl's URL parser and
/// carry its normalised form; file:// addresses and the package form jar:file://D!/rest carry a plain
/// file-system path (the game builds them from folder paths, which are not percent-encoded).
///
/// Parsing refuses, with one line: empty or over-long text, control characters, spaces outside file
/// paths, any scheme other than http, https and file, a missing "//", user-info ("user:pass@"),
/// an IPv6 zone, a host on a file address, and a relative file path.
struct Url {
    /// "http", "https" or "file" (the package form is a file address).
    std::string scheme;
    /// The host in lower case (IPv6 in brackets); empty for file addresses.
    std::string host;
    /// The port as written, or -1 when none is given.
    int port = -1;
    /// http(s): the path as sent (percent-encoded); file: the plain file-system path.
    std::string path;
    /// True when the address has a query ("?…").
    bool hasQuery = false;
    /// True when the address has a fragment ("#…").
    bool hasFragment = false;
    /// http(s): the address as libcurl will send it; file: the text as given.
    std::string normalized;

    /// Longest address accepted.
    static constexpr std::size_t MaxLength = 4096;

    /// Parses `text`; none (and one line in `why`, naming no part of the text) when it is not a
    /// usable absolute address.
    static std::optional<Url> Parse(std::string_view text, std::string* why = nullptr);

    /// True for http and https.
    bool IsNetwork() const { return scheme == "http" || scheme == "https"; }
};

}  // namespace engine
