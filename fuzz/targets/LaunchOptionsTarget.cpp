// The launcher's command line: the input split at NUL bytes into arguments.
#include <vector>

#include "FuzzTarget.h"
#include "LaunchOptions.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzLaunchOptions(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    std::vector<std::string> args;
    std::size_t start = 0;
    // The `<=` lets a trailing NUL give a last empty argument: "a\0" becomes "a" and "", since
    // substr at start == size is still legal. Empty input gives no arguments at all, not one empty
    // argument.
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    const auto options = quarrow::LaunchOptions::Parse(args, error);
    Require(options.has_value() || !error.empty(), "a refused command line says why");
    return 0;
}

}  // namespace quarrow::fuzz
