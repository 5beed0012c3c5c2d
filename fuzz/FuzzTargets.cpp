/*
 * Holds the table of fuzz targets and the helpers they share. FindTarget picks an entry by name,
 * whose Setup has to run before its Run receives input. Every entry silences the console log; the
 * prefab and bundle entries also register and install the engine modules and run the game's
 * registration.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "scenes/GameBoot.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

void QuietSetup() { engine::Log::SetConsoleEnabled(false); }

void ComponentSetup() {
    QuietSetup();
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    GameBoot::RegisterAll();
}

namespace {

// A folder of this process, removed when the process ends normally.
struct Scratch {
    std::string path;
    Scratch() {
        path = (std::filesystem::temp_directory_path() / "quarrow-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so path holds the real folder name
        // afterwards.
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~Scratch() {
        std::error_code ignored;
        // The error_code overload reports a failure without throwing, as an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchFolder() {
    // Created on the first call and kept until exit; an abort skips the destructor and leaves the
    // folder behind.
    static const Scratch scratch;
    return scratch.path;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: broken invariant: %s\n", what);
    std::abort();
}

const std::vector<FuzzTarget>& AllTargets() {
    // Built once and never changed, so the pointers FindTarget returns stay valid while targets
    // run.
    static const std::vector<FuzzTarget> targets = {
        {"configuration", QuietSetup, FuzzConfiguration},
        {"catalogue_block", QuietSetup, FuzzCatalogueBlock},
        {"language_table", QuietSetup, FuzzLanguageTable},
        {"language_file", QuietSetup, FuzzLanguageFile},
        {"build_settings", QuietSetup, FuzzBuildSettings},
        {"prefab", ComponentSetup, FuzzPrefab},
        {"bundle", ComponentSetup, FuzzBundle},
        {"manifest", QuietSetup, FuzzManifest},
        {"late_events", QuietSetup, FuzzLateEvents},
        {"outbox_reopen", QuietSetup, FuzzOutboxReopen},
        {"report_queue", QuietSetup, FuzzReportQueue},
        {"scenario_script", QuietSetup, FuzzScenarioScript},
        {"launch_options", QuietSetup, FuzzLaunchOptions},
        {"iso_dates", QuietSetup, FuzzIsoDates},
        {"svg_picture", QuietSetup, FuzzSvgPicture},
        {"url", QuietSetup, FuzzUrl},
    };
    return targets;
}

const FuzzTarget* FindTarget(std::string_view name) {
    for (const FuzzTarget& t : AllTargets())
        if (t.Name == name) return &t;
    return nullptr;
}

}  // namespace quarrow::fuzz
