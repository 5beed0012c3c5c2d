/*
 * Decides from the text of an address whether it may be requested, followed as a redirect or
 * configured. The Check methods return an empty string for yes and otherwise the reason; each
 * parses the address first and applies the plain-http rule of CheckParsed.
 */
#include "engine/net/AddressRules.h"

#include <filesystem>

#include "engine/net/Url.h"

namespace engine {

namespace {

std::string CheckParsed(const Url& url) {
    if (url.scheme == "http" && !AddressRules::IsLoopbackHost(url.host))
        return "plain http:// is allowed only to 127.0.0.1, localhost or [::1]; use https://";
    return {};
}

}  // namespace

bool AddressRules::IsLoopbackHost(std::string_view host) {
    // The host is compared exactly as given, the IPv6 form with its brackets.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool AddressRules::IsInsideFolder(std::string_view path, std::string_view folder) {
    namespace fs = std::filesystem;
    const fs::path p = fs::path(std::string(path)).lexically_normal();
    const fs::path f = fs::path(std::string(folder)).lexically_normal();
    if (!p.is_absolute() || !f.is_absolute() || folder.empty()) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi) {
        // A trailing separator reads as an empty last element.
        if (fi->empty()) continue;
        // Whole elements are compared, so /data/app2 is not inside /data/app, and /data/app/../x,
        // normalized to /data/x, is refused too. The folder itself counts as inside.
        if (pi == p.end() || *pi != *fi) return false;
        ++pi;
    }
    return true;
}

std::string AddressRules::CheckRequest(std::string_view address) {
    std::string why;
    const auto url = Url::Parse(address, &why);
    if (!url) return why;
    return CheckParsed(*url);
}

std::string AddressRules::CheckRedirect(std::string_view from, std::string_view to) {
    std::string why;
    const auto source = Url::Parse(from, &why);
    if (!source) return "the redirecting address is not usable: " + why;
    const auto target = Url::Parse(to, &why);
    if (!target) return "the redirect target is not usable: " + why;
    if (!target->IsNetwork()) return "a redirect may lead only to an http:// or https:// address";
    // Tested ahead of CheckParsed, which accepts plain http to a loopback host: a step from https
    // down to http on localhost is refused here.
    if (source->scheme == "https" && target->scheme == "http") return "a redirect may not lead from https:// to http://";
    return CheckParsed(*target);
}

std::string AddressRules::CheckConfigured(std::string_view address, const std::vector<std::string>& fileFolders) {
    std::string why;
    const auto url = Url::Parse(address, &why);
    if (!url) return why;
    if (std::string rule = CheckParsed(*url); !rule.empty()) return rule;
    if (url->hasFragment) return "the address has a fragment (\"#…\")";
    if (url->scheme != "file") return {};
    // Only file addresses get this far. One matching folder is enough, and an empty list refuses
    // them all.
    for (const std::string& folder : fileFolders)
        if (!folder.empty() && IsInsideFolder(url->path, folder)) return {};
    return "a file:// address must lie inside the application package or its data folder";
}

}  // namespace engine
