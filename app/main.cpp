#include <cstdio>
#include <string>
#include <vector>

#include "LaunchOptions.h"
#include "engine/app/Application.h"
#include "engine/core/EngineModules.h"
#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Everything preferences hold, for whoever looks at a finished run from outside.
void WriteState(const std::string& outDir) {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& e : PlayerPrefs::AllEntries()) prefs[e.key] = e.Text();
    nlohmann::ordered_json state{{"frames", Time::FrameCount()}, {"preferences", prefs}};
    Files::WriteAtomic(outDir + "/state.json", state.dump(2) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = quarrow::LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "quarrow: %s\n%s", error.c_str(), quarrow::LaunchOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(quarrow::LaunchOptions::Usage(), stdout);
        return 0;
    }
    if (!options->dataDir.empty()) Application::SetPersistentDataPath(options->dataDir);
    Application::InstallCrashHandler();
    if (!options->outDir.empty()) {
        Files::CreateDirectories(options->outDir);
        Log::SetFileSink(options->outDir + "/log.txt");
    }
    if (options->clock) {
        auto start = DateTime::ParseIso8601(*options->clock);
        if (!start) {
            std::fprintf(stderr, "quarrow: --clock wants an ISO 8601 UTC time like 2026-12-23T10:00:00Z\n");
            return 2;
        }
        Clock::UseSimulated(start->Ticks());
    } else if (options->headless) {
        Clock::UseSimulated(Clock::SystemUtcTicks());
    }
    if (options->tzOffsetMinutes) Clock::SetLocalOffsetMinutes(*options->tzOffsetMinutes);

    EngineModules::InstallAll();
    PlayerPrefs::Open(Application::PersistentDataPath() + "/prefs.sqlite");

    if (!options->headless) {
        std::fprintf(stderr, "quarrow: the window is not built yet; running headless\n");
    }
    Log::Info("[quarrow] headless loop: the game itself is not built yet");
    const std::int64_t frames = options->frames >= 0 ? options->frames : (options->seconds >= 0 ? -1 : 600);
    if (frames >= 0) {
        FrameLoop::RunFrames(frames);
    } else {
        FrameLoop::RunSeconds(options->seconds);
    }
    PlayerPrefs::Save();
    if (!options->outDir.empty()) WriteState(options->outDir);
    std::printf("quarrow: ran %lld headless frames\n", static_cast<long long>(Time::FrameCount()));
    return 0;
}
