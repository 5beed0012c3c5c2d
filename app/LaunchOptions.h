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
    std::string sdkFile;       // --sdk: behaviour of the SDK stand-ins, a section per SDK
    std::optional<std::uint64_t> seed;  // --seed: every random draw repeats from it
    std::optional<std::string> clock;  // --clock: simulated wall clock start, ISO 8601 UTC
    std::optional<int> tzOffsetMinutes;
    std::int64_t frames = -1;  // --frames: run this many frames, then exit
    double seconds = -1;       // --seconds: run this much simulated time, then exit
    std::string scriptFile;    // --script: a scenario to follow (headless)
    int autoplay = -1;         // --autoplay: play this many levels (headless)
    double autoplaySkill = -1;  // --autoplay-skill: with --autoplay, make mistakes like a player of skill P (0 < P <= 1)
    bool renderAll = false;    // --render-all: headless frames are drawn as the window draws them
    bool help = false;
    bool version = false;  // --version: print the application's version and exit
    bool dev = false;      // --dev: a development build (debug panel, output.log, animated cursor)

    // Set by the scenario driver when `restart` starts the process again (not for people).
    int run = 0;                   // --run
    std::size_t resumeAt = 0;      // --resume-at: index of the first script command to run
    double secondsBefore = 0;      // --seconds-before: simulated time earlier processes of the run spent

    /// Parses argv; on a bad argument returns none and fills `error` with one line.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text.
    static const char* Usage();
};

}  // namespace quarrow
