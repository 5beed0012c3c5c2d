#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarrow {

/// What the command line asks of the launcher.
struct LaunchOptions {
    bool headless = false;
    std::string dataDir;       // --data-dir: persistent data folder
    std::string outDir;        // --out: where observations are written
    std::string settingsFile;  // --settings: overrides of the build settings
    std::uint64_t seed = 1;    // --seed
    std::optional<std::string> clock;  // --clock: simulated wall clock start, ISO 8601 UTC
    std::optional<int> tzOffsetMinutes;
    std::int64_t frames = -1;  // --frames: run this many frames, then exit
    double seconds = -1;       // --seconds: run this much simulated time, then exit
    bool help = false;

    /// Parses argv; on a bad argument returns none and fills `error` with one line.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text.
    static const char* Usage();
};

}  // namespace quarrow
