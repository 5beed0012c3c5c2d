/*
 * Starts the program, runs the game in one of several modes and writes down what the run left
 * behind. The options are parsed first, then the folders, log and clock are set, then the engine
 * modules, preferences and a window or headless backend, and last the game itself. A script or the
 * bot drives the headless backend through a ScenarioDriver, which the SDK observers feed with
 * calls; other runs just play frames. A script's `restart` replaces the process and hands its
 * progress over as command-line options. Exit status 2 stands for bad options, and 1 for a script
 * or start-up that failed.
 */
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "BuildVersion.h"
#include "GameHooks.h"
#include "LaunchOptions.h"
#include "ScenarioDriver.h"
#include "ScenarioHooks.h"
#include "ScenarioScript.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "scenes/GameBoot.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"
#include "sdk/appmetrica/ParamJson.h"
#include "sdk/appsflyer/DesktopAppsFlyer.h"
#include "sdk/facebook/DesktopFacebookSdk.h"
#include "sdk/firebase/DesktopFirebase.h"
#include "sdk/vibration/DesktopVibration.h"
#include "sdk/mediation/DesktopMediationSdk.h"
#include "sdk/notifications/DesktopLocalNotifications.h"
#include "sdk/settings/SdkSettings.h"

using namespace engine;

namespace {

// Everything a finished run leaves for whoever looks at it from outside.
void WriteState(const std::string& outDir, const quarrow::ScenarioHooks& hooks) {
    // The store's keys are distinct: appended without a search, so many rows stay linear to write.
    OrderedJson prefs = OrderedJson::object();
    for (const auto& e : PlayerPrefs::AllEntries()) JsonRecord::AppendMember(prefs, e.key, e.Text());
    nlohmann::ordered_json state;
    // A hook that is not set gives null, so the key is present in the file either way.
    state["level"] = hooks.currentLevel ? nlohmann::ordered_json(hooks.currentLevel()) : nlohmann::ordered_json(nullptr);
    state["hints"] = hooks.hintCount ? nlohmann::ordered_json(hooks.hintCount()) : nlohmann::ordered_json(nullptr);
    state["frames"] = Time::FrameCount();
    state["preferences"] = std::move(prefs);
    // What the player heard: the music and the last sounds started, by clip name.
    nlohmann::ordered_json audio;
    // The music is written as null both when the hook is unset and when it reports no music.
    const auto music = hooks.musicState ? hooks.musicState() : std::nullopt;
    if (music) {
        audio["music"] = {{"clip", music->clip}, {"playing", music->playing}, {"muted", music->muted}};
    } else {
        audio["music"] = nullptr;
    }
    audio["sounds"] = AudioDevice::Current().RecentStarts();
    state["audio"] = audio;
    state["opened_urls"] = Application::OpenedURLs();
    // Written in one go after all values are gathered, through the atomic write, so that a reader
    // does not meet a half-written file.
    Files::WriteAtomic(outDir + "/state.json", state.dump(2) + "\n");
}

// Outbox calls as a scenario's observer names them.
std::string CallName(const std::string& call) {
    // Five call names get a short form; any other passes through unchanged. The result is what the
    // driver records as the call of the "appmetrica" sink.
    if (call == "report_event") return "event";
    if (call == "report_error") return "error";
    if (call == "send_events_buffer") return "flush";
    if (call == "pause_session") return "pause";
    if (call == "resume_session") return "resume";
    return call;
}

// `restart` in a scenario: the process is replaced on the spot (no shutdown, no further event) by a new
// one on the same data folder, with the wall clock where it stood.
[[noreturn]] void Restart(const std::vector<std::string>& original, const quarrow::ScenarioDriver::RunState& next) {
    std::vector<std::string> args;
    // Takes the place of the program name, which `original` does not hold. On Linux this path
    // leads to the running executable, whatever the working directory is.
    args.push_back("/proc/self/exe");
    static const std::vector<std::string> dropped{"--run", "--resume-at", "--seconds-before", "--clock"};
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Each of these options is followed by a value, so the extra ++i skips that as well:
        // "--run 1 --seed 7" keeps only "--seed 7". Fresh values are added below, and without this
        // step they would pile up with every restart.
        if (std::find(dropped.begin(), dropped.end(), original[i]) != dropped.end()) {
            ++i;
            continue;
        }
        args.push_back(original[i]);
    }
    // Taken from the game's clock, not the system's, so time already skipped by the script carries
    // over into the new process.
    const DateTime now(Clock::UtcNowTicks(), DateTimeKind::Utc);
    for (const std::string& extra : {std::string("--run"), std::to_string(next.run), std::string("--resume-at"),
                                     std::to_string(next.firstCommand), std::string("--seconds-before"),
                                     std::to_string(next.secondsBefore), std::string("--clock"), now.ToIsoString()}) {
        args.push_back(extra);
    }
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must not change from here on.
    // execv also needs the null entry at the end.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A successful execv discards whatever still sits in the stdio buffers, so all output streams
    // are flushed first.
    std::fflush(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // Reached only if execv fails, since it does not return on success. _Exit then ends the
    // process without running static destructors or exit handlers.
    std::perror("quarrow: restart failed");
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // Leaves out the program name. Restart later builds the new command line from this same list.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = quarrow::LaunchOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "quarrow: %s\n%s", error.c_str(), quarrow::LaunchOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(quarrow::LaunchOptions::Usage(), stdout);
        return 0;
    }
    if (options->version) {
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::printf("quarrow %.*s\n", static_cast<int>(quarrow::kBuildVersion.size()), quarrow::kBuildVersion.data());
        return 0;
    }
    // The script is read and parsed before any folder, log or store is opened, so a script with an
    // error ends the run early.
    std::optional<quarrow::ScenarioScript> script;
    if (!options->scriptFile.empty()) {
        std::string text;
        if (!Files::ReadAll(options->scriptFile, text)) {
            std::fprintf(stderr, "quarrow: cannot read the script %s\n", options->scriptFile.c_str());
            return 1;
        }
        script = quarrow::ScenarioScript::Parse(text, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // A script is played through the headless backend, so it turns the window off even if the
        // options did not ask for that.
        options->headless = true;
    }
    // A negative value means no bot was asked for; 0 already counts as a bot run.
    if (options->autoplay >= 0) options->headless = true;

    if (!options->sdkFile.empty() && !sdk::SdkSettings::LoadFile(options->sdkFile, error)) {
        std::fprintf(stderr, "quarrow: --sdk %s: %s\n", options->sdkFile.c_str(), error.c_str());
        return 2;
    }
    // Before the crash handler, which writes the version into its reports.
    Application::SetVersion(quarrow::kBuildVersion);
    if (options->dev) Application::SetDevelopmentBuild(true);
    if (options->seed) Random::SetSeed(*options->seed);
    // Has to come before the output folder and the preferences file, whose paths are both built
    // from the data path.
    if (!options->dataDir.empty()) Application::SetPersistentDataPath(options->dataDir);
    Application::InstallCrashHandler();
    const std::string outDir = options->outDir.empty() ? Application::PersistentDataPath() + "/out" : options->outDir;
    Files::CreateDirectories(outDir);
    // Only run 0 clears the log. A process started by `restart` gets its run number through --run,
    // so what earlier runs logged is kept.
    if (options->run == 0) Files::Delete(outDir + "/log.txt");
    Log::SetFileSink(outDir + "/log.txt");
    // A scenario or the bot talks to whoever runs it in a few lines of its own; the log is in log.txt.
    if (script || options->autoplay >= 0) Log::SetConsoleEnabled(false);
    // A time given in the options is used in every mode. Without one, a headless run gets a
    // simulated clock that starts at the present system time, and a windowed run keeps the clock
    // as it is.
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

    // The component modules are registered before they are installed, and both happen before the
    // game starts.
    EngineModules::RegisterAll();
    EngineModules::InstallAll();
    // Opened before GameBoot::Start, so that the game finds its stored preferences from its first
    // scene on.
    PlayerPrefs::Open(Application::PersistentDataPath() + "/prefs.sqlite");

    // The window when a display is there; otherwise headless, saying so in one line.
    SdlWindowBackend window;
    // Declared at the level of main because AudioDevice keeps a pointer to it while the game runs;
    // that pointer is cleared before main returns.
    SdlAudioDevice speakers;
    bool windowed = false;
    if (!options->headless) {
        // A failed start is not an error: `windowed` stays false and the run goes on with the
        // headless backend.
        windowed = window.Init();
        if (!windowed) {
            std::fprintf(stderr, "quarrow: no display (%s); running headless\n", window.LastError().c_str());
        } else if (speakers.Open()) {
            AudioDevice::SetCurrent(&speakers);
        }
    }
    HeadlessBackend backend;
    HeadlessBackend::Options headless;
    // Every frame drawn as the window draws it (only what changed), for profiling and frame figures.
    headless.renderEveryFrame = options->renderAll;
    // The headless backend is started only when there is no window, either by choice or because
    // none could be opened.
    if (!windowed && !backend.Init(headless)) {
        std::fprintf(stderr, "quarrow: the headless renderer could not start\n");
        return 1;
    }
    quarrow::ScenarioHooks hooks;
    // The game: component types, build settings (with --settings overrides), scenes, start-up scene.
    if (!quarrow::GameBoot::Start(options->settingsFile)) {
        std::fprintf(stderr, "quarrow: the build settings cannot be used; see the log\n");
        return 1;
    }
    // Filled after the game has started. A hook may still be unset, which is why WriteState and
    // the scenario verbs test hooks before calling them.
    quarrow::GameHooks::Fill(hooks);

    int status = 0;
    if (windowed) {
        // A negative count means no limit: the window then runs until it ends by itself and
        // supplies the exit status.
        if (options->frames >= 0) {
            window.RunFrames(static_cast<int>(options->frames));
        } else {
            status = window.Run();
        }
    } else if (script || options->autoplay >= 0) {
        // The last argument carries on from an earlier process: the run number, the seconds
        // already played and the command to resume at, as passed on by Restart.
        quarrow::ScenarioDriver driver(backend, outDir, hooks, {options->run, options->secondsBefore, options->resumeAt});
        // The observers hold a reference to `driver`, which lives only in this block, so each one
        // set here has to be cleared before the block ends.
        sdk::DesktopAppMetrica::SetObserver([&driver](const sdk::OutboxRecord& r) {
            driver.RecordEvent("appmetrica", CallName(r.Call), r.Event, r.Params.ToJson());
        });
        sdk::DesktopVibration::SetObserver([&driver](const std::string& call, const engine::ParamMap& params) {
            // This SDK reports no separate event name, so the call's name fills both places.
            // Mediation and notifications do the same.
            driver.RecordEvent("vibration", call, call, sdk::ParamJson::ToJson(params));
        });
        sdk::DesktopMediationSdk::SetObserver([&driver](const std::string& call, const engine::ParamMap& params) {
            driver.RecordEvent("mediation", call, call, sdk::ParamJson::ToJson(params));
        });
        sdk::DesktopAppsFlyer::SetObserver([&driver](const sdk::ServiceRecord& r) {
            driver.RecordEvent("appsflyer", r.Call, r.Name, sdk::ParamJson::ToJson(r.Params));
        });
        sdk::DesktopFacebookSdk::SetObserver([&driver](const sdk::ServiceRecord& r) {
            driver.RecordEvent("facebook", r.Call, r.Name, sdk::ParamJson::ToJson(r.Params));
        });
        sdk::DesktopFirebase::SetObserver([&driver](const sdk::ServiceRecord& r) {
            driver.RecordEvent("firebase", r.Call, r.Name, sdk::ParamJson::ToJson(r.Params));
        });
        sdk::DesktopLocalNotifications::SetObserver([&driver](const std::string& call, const engine::ParamMap& params) {
            driver.RecordEvent("notifications", call, call, sdk::ParamJson::ToJson(params));
        });
        if (script) {
            // Only main has the original arguments, so the driver gets a callback. Restart never
            // returns, so on a successful restart nothing below runs in the old process, neither
            // the save nor WriteState.
            driver.SetRestarter([&args](const quarrow::ScenarioDriver::RunState& next) { Restart(args, next); });
            status = driver.Run(*script, error);
        } else {
            quarrow::Autoplay bot(driver, hooks);
            // With a skill of 0 or less the bot plays without a skill model.
            if (options->autoplaySkill > 0) {
                // Its own stream from the run's seed, so the game's draws are the same with or without a skill.
                bot.UseSkill(quarrow::AutoplaySkill(options->autoplaySkill, options->seed ? *options->seed : std::random_device{}()));
            }
            status = bot.Run(options->autoplay, stdout, error);
        }
        if (status != 0) std::fprintf(stderr, "%s\n", error.c_str());
        // An empty function takes each observer off again, so calls made later, such as while the
        // game stops, do not reach a driver that is gone.
        sdk::DesktopAppMetrica::SetObserver({});
        sdk::DesktopVibration::SetObserver({});
        sdk::DesktopMediationSdk::SetObserver({});
        sdk::DesktopAppsFlyer::SetObserver({});
        sdk::DesktopFacebookSdk::SetObserver({});
        sdk::DesktopFirebase::SetObserver({});
        sdk::DesktopLocalNotifications::SetObserver({});
    } else {
        // A frame count wins over seconds, and with neither the run lasts 600 frames. Here -1
        // marks a run by seconds: frames 100 with seconds 5 runs 100 frames, while seconds 5 alone
        // takes the RunSeconds branch.
        const std::int64_t frames = options->frames >= 0 ? options->frames : (options->seconds >= 0 ? -1 : 600);
        if (frames >= 0) {
            backend.RunFrames(frames);
        } else {
            backend.RunSeconds(options->seconds);
        }
        std::printf("quarrow: ran %lld headless frames\n", static_cast<long long>(Time::FrameCount()));
    }
    PlayerPrefs::Save();
    // Comes before GameBoot::Stop because the hooks ask the running game for its level, hints and
    // music.
    WriteState(outDir, hooks);
    quarrow::GameBoot::Stop();
    AudioDevice::SetCurrent(nullptr);  // before the speakers close
    return status;
}
