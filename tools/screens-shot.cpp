// screens-shot: draws every screen state of the interface headless and writes one PNG per state.
//
//   screens-shot OUT_DIR [--size WIDTHxHEIGHT] [--data REPO_OR_PACKAGE_DIR] [--level PICTURE_PREFIX]
//
// The data folder is the one holding assets/ (found from the current folder when not given); the
// level picture prefix names <prefix>_bg.svg and <prefix>_region.svg, drawn as the level.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/modules/EngineModules.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "ui/ScreenShowcase.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code 2 so that main can print the usage and leave in one statement; failures
// while running return 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: screens-shot OUT_DIR [--size WIDTHxHEIGHT] [--data DIR] [--level PICTURE_PREFIX]\n");
    return 2;
}

// Accepts exactly two whole numbers around the first 'x', each from 1 to 8192. For "540x960", x is
// 3 and stoi must use all 3 characters, then all 3 of "960"; "540x960x2" fails because only 3 of
// the 5 characters in "960x2" are used. w and h may already be overwritten when it returns false,
// so callers must not use them then.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        h = std::stoi(rest, &used);
        // stoi throws on an empty or out-of-range number, as in "x960", and the catch turns that
        // into a plain false.
        if (used != rest.size()) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const fs::path outDir = argv[1];
    int width = 540;
    int height = 960;
    std::string data;
    std::string level;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone is a usage error whatever
        // it is.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--size") {
            if (!ParseSize(value, width, height)) {
                std::fprintf(stderr, "screens-shot: bad size \"%s\" (want WIDTHxHEIGHT)\n", value.c_str());
                return 2;
            }
        } else if (arg == "--data") {
            data = value;
        } else if (arg == "--level") {
            level = value;
        } else {
            return Usage();
        }
    }
    if (data.empty()) {
        std::optional<std::string> found = engine::Application::FindDataPath({fs::current_path().string()});
        if (!found) {
            std::fprintf(stderr, "screens-shot: no assets folder found from here; pass --data\n");
            return 1;
        }
        data = *found;
    }
    // Built from the data folder, so this has to come after that folder is settled.
    if (level.empty()) level = (fs::path(data) / "content/levels/lvl_001_ball/pictures/lvl_001_ball").string();
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // A folder that already exists leaves ec clear, so repeated runs can share one output folder.
    if (ec) {
        std::fprintf(stderr, "screens-shot: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }

    int failures = 0;
    for (const std::string& state : brenlow::ui::ScreenShowcase::StateNames()) {
        // Each state is drawn as if by a new process.
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Application::SetDataPath(data);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        // The language is set before the bridge is installed, and to the same value for each
        // state.
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);

        engine::HeadlessBackend backend;
        if (!backend.Init({width, height, false})) {
            std::fprintf(stderr, "screens-shot: the headless renderer cannot start\n");
            // A renderer that can't start ends the whole run, unlike a single failed state, which
            // is counted while the loop goes on.
            return 1;
        }
        const fs::path file = outDir / (state + ".png");
        // Staging comes first, and if it fails no screenshot is attempted for that state.
        if (brenlow::ui::ScreenShowcase::Stage(state, level) && backend.Screenshot(file.string())) {
            std::printf("%s\n", file.string().c_str());
        } else {
            std::fprintf(stderr, "screens-shot: %s failed\n", state.c_str());
            ++failures;
        }
        backend.Shutdown();
    }
    // The loop resets only at the start of a pass, so the last state's modules are still installed
    // here.
    engine::EngineModules::ResetAll();
    return failures == 0 ? 0 : 1;
}
