#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which addresses the game may talk to. Every rule works on the parsed address (engine::Url), never
/// on its text: https anywhere; plain http only to exactly 127.0.0.1, localhost or [::1]; file://
/// only for local reading (and, for configured addresses, only inside the given folders). A redirect
/// is checked by the same rule and may never lead from https to http or away from http(s).
class AddressRules {
public:
    /// "" when a request for `address` may be sent; else one line saying why not.
    static std::string CheckRequest(std::string_view address);
    /// "" when a transfer for `from` may follow a redirect to `to`; else one line.
    static std::string CheckRedirect(std::string_view from, std::string_view to);
    /// "" when `address` may be configured: it passes CheckRequest, has no fragment, and a file
    /// address lies inside one of `fileFolders` (plain absolute paths); else one line.
    static std::string CheckConfigured(std::string_view address, const std::vector<std::string>& fileFolders);
    /// True for exactly 127.0.0.1, localhost and [::1] (hosts as engine::Url gives them).
    static bool IsLoopbackHost(std::string_view host);
    /// True when the absolute path `path` lies inside (or is) the absolute folder `folder`, compared
    /// after both are normalised lexically ("a/../b" is "b").
    static bool IsInsideFolder(std::string_view path, std::string_view folder);
};

}  // namespace engine
