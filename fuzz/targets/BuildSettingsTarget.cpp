// The build settings and their merge: the input merged over empty settings (as the package's file
// is read) and over the shipped-like settings (as a --settings override is), then validated.
#include "FuzzTarget.h"
#include "game/state/BuildSettings.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzBuildSettings(const std::uint8_t* data, std::size_t size) {
    using brenlow::game::BuildSettings;
    const std::string_view text = Text(data, size);
    BuildSettings fresh;
    if (BuildSettings::Merge(fresh, text).empty()) {
        (void)fresh.Validate();
        (void)fresh.ResolvedWebPath();
    }
    BuildSettings base;
    base.webpath = "file://{DATA}/server";
    base.echoServer = "https://example.org/probe";
    base.ApiKey = "00000000-0000-0000-0000-000000000000";
    const BuildSettings before = base;
    const std::string error = BuildSettings::Merge(base, text);
    if (!error.empty()) {
        // A refused override changes nothing.
        Require(base.webpath == before.webpath && base.echoServer == before.echoServer && base.ApiKey == before.ApiKey,
                "a refused merge leaves the settings as they were");
    } else {
        Require(base.Validate().empty(), "merged settings are valid");
        (void)base.ResolvedWebPath();
    }
    return 0;
}

}  // namespace quarrow::fuzz
