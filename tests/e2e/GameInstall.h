#pragma once

// One installation of the game for the end-to-end scenarios: its folders, build settings that keep
// every address on loopback, runs of the built game with a time limit, and what a run leaves behind.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestHttpServer.h"

namespace quarrow::e2e {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr const char* kClock = "2026-12-23T10:00:00Z";

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Outcome = test::ChildProcess::Outcome;

// One installation of the game: a data folder, an output folder, build settings that keep every
// address on loopback (downloads from the repository's content folder, probes to a local server).
class GameInstall {
public:
    GameInstall() {
        std::string pattern = (fs::temp_directory_path() / "quarrow-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mRoot = pattern;
        fs::create_directories(DataDir());
        mServer.SetContent("/probe", "ok");
        mServer.Start();
        std::ofstream settings(SettingsFile());
        settings << json{{"webpath", std::string("file://") + QUARROW_SOURCE_DIR + "/server"},
                         {"echoServer", mServer.Url("/probe")}}
                        .dump();
    }
    ~GameInstall() {
        mServer.Stop();
        std::error_code ignored;
        if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
    }

    fs::path DataDir() const { return mRoot / "data"; }
    fs::path OutDir() const { return mRoot / "out"; }
    fs::path SettingsFile() const { return mRoot / "settings.json"; }
    /// Runs from now on with the build settings the game ships (no --settings file).
    void UseShippedSettings() { mShippedSettings = true; }
    bool Ready() const { return !mRoot.empty() && mServer.Port() > 0; }
    int Probes() const { return mServer.RequestCount("/probe"); }

    // Runs the game with the common options followed by `extra`; kills it after `limitSeconds`.
    Outcome Run(const std::vector<std::string>& extra, int limitSeconds = 240, const std::string& clock = kClock) const {
        std::vector<std::string> args{QUARROW_EXE, "--headless", "--data-dir", DataDir().string(), "--out",
                                      OutDir().string(), "--clock", clock, "--seed", "7"};
        if (!mShippedSettings) args.insert(args.end(), {"--settings", SettingsFile().string()});
        args.insert(args.end(), extra.begin(), extra.end());
        // The game finds its assets/ folder from the working folder.
        return test::ChildProcess::Run(args, QUARROW_SOURCE_DIR, mRoot / "stdout.txt", mRoot / "stderr.txt",
                                       limitSeconds);
    }

    // Writes a script and runs it.
    Outcome RunScript(const std::string& script, int limitSeconds = 240) const {
        const fs::path file = mRoot / "scenario.txt";
        std::ofstream(file) << script;
        return Run({"--script", file.string()}, limitSeconds);
    }

    /// Writes the SDK stand-ins' settings file (one JSON object, a section per SDK) for `--sdk`.
    fs::path WriteSdkSettings(const json& settings) const {
        const fs::path file = mRoot / "sdk.json";
        std::ofstream(file) << settings.dump();
        return file;
    }
    /// Writes a script and runs it with the SDK settings `sdk`.
    Outcome RunScriptWithSdk(const std::string& script, const json& sdk, int limitSeconds = 240) const {
        const fs::path file = mRoot / "scenario.txt";
        std::ofstream(file) << script;
        return Run({"--sdk", WriteSdkSettings(sdk).string(), "--script", file.string()}, limitSeconds);
    }

    std::vector<json> Events() const {
        std::vector<json> lines;
        std::istringstream in(ReadText(OutDir() / "events.jsonl"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
        }
        return lines;
    }
    json State() const { return json::parse(ReadText(OutDir() / "state.json"), nullptr, false); }
    std::string Log() const { return ReadText(OutDir() / "log.txt"); }

private:
    fs::path mRoot;
    quarrow::test::TestHttpServer mServer;
    bool mShippedSettings = false;
};

/// The lines one sink recorded, optionally only those of one call and of one event name.
inline std::vector<json> SinkLines(const std::vector<json>& events, const std::string& sink, const std::string& call = "",
                                   const std::string& name = "") {
    std::vector<json> out;
    for (const json& e : events) {
        if (!e.is_object() || e.value("sink", "") != sink) continue;
        if (!call.empty() && e.value("call", "") != call) continue;
        if (!name.empty() && e.value("name", "") != name) continue;
        out.push_back(e);
    }
    return out;
}

/// A script's steps that solve level `level` and go on to the next one (a popup on the way is answered
/// first by `beforeNext`).
inline std::string SolveAndNext(int level, const std::string& beforeNext = "") {
    return "until-level " + std::to_string(level) + "\nsolve\n" + beforeNext + "until-visible NextButton\ntap NextButton\n";
}

/// A script's steps that close the rate popup shown after level 3 (the shipped configuration's rate level).
inline const std::string kCloseRatePopup = "until-visible Close\nwait 1\ntap Close\n";

inline std::string Describe(const Outcome& o) { return "exit " + std::to_string(o.status) + "\nstdout:\n" + o.out + "\nstderr:\n" + o.err; }

// The `level_finish` lines of events.jsonl.
inline std::vector<json> LevelFinishes(const std::vector<json>& events) {
    std::vector<json> out;
    for (const json& e : events) {
        if (e.is_object() && e.value("call", "") == "event" && e.value("name", "") == "level_finish") out.push_back(e);
    }
    return out;
}

}  // namespace quarrow::e2e
