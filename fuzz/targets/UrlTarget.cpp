// Addresses: the input (split at its first NUL into an address and a redirect target) parsed by the
// URL parser and judged by the address rules. A parsed address parses again to itself; a redirect
// the rules allow leads to an address they allow.
#include "FuzzTarget.h"
#include "engine/net/AddressRules.h"
#include "engine/net/Url.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzUrl(const std::uint8_t* data, std::size_t size) {
    using engine::AddressRules;
    using engine::Url;
    const std::string_view text = Text(data, size);
    const std::size_t split = text.find('\0');
    const std::string_view from = text.substr(0, split);
    const std::string_view to = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
    for (std::string_view address : {from, to}) {
        std::string why;
        const auto url = Url::Parse(address, &why);
        Require(url.has_value() || !why.empty(), "a refused address says why");
        if (!url) continue;
        const auto again = Url::Parse(url->normalized);
        Require(again.has_value(), "a parsed address's normal form parses");
        Require(again->scheme == url->scheme && again->host == url->host && again->port == url->port &&
                    again->normalized == url->normalized,
                "a parsed address's normal form is itself");
        (void)AddressRules::CheckRequest(address);
        (void)AddressRules::CheckConfigured(address, {"/data", "/package"});
        if (url->scheme == "file") (void)AddressRules::IsInsideFolder(url->path, "/data");
    }
    if (split != std::string_view::npos && AddressRules::CheckRedirect(from, to).empty())
        Require(AddressRules::CheckRequest(to).empty(), "an allowed redirect leads to an allowed address");
    return 0;
}

}  // namespace quarrow::fuzz
