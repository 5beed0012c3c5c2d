// PlayerPrefs costs: Save of one changed key (median and p99 over many saves) and Open with 100 keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// The process id and the name keep runs and benchmarks apart, and anything left under the same
// path is removed, so each store starts empty.
fs::path BenchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("quarrow-prefs-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A store shaped like the game's: a hundred keys of the three types.
void Fill100() {
    // The remainder by 3 picks the type: 34 ints, 33 floats and 33 strings. For example, key 1
    // holds 0.25 and key 99 holds the int 1683.
    for (int i = 0; i < 100; ++i) {
        const std::string key = "savedata_key_" + std::to_string(i);
        if (i % 3 == 0) PlayerPrefs::SetInt(key, i * 17);
        else if (i % 3 == 1) PlayerPrefs::SetFloat(key, static_cast<float>(i) * 0.25f);
        else PlayerPrefs::SetString(key, "value " + std::to_string(i) + std::string(40, 'x'));
    }
}

// Takes the vector by value, so sorting leaves the caller's samples in order. It must not be
// empty, since size() - 1 would wrap.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank: with 2000 samples, p 0.99 gives 1979.01 + 0.5, cut to index
    // 1979, and p 0.50 gives index 1000.
    const std::size_t idx = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[idx];
}

void ReportPercentiles(benchmark::State& state, const std::vector<double>& ms) {
    // Nothing was measured if the first iteration already failed.
    if (ms.empty()) return;
    state.counters["median_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

void BM_SaveOneChangedKey(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = BenchDir("save");
    if (!PlayerPrefs::Open((dir / "prefs.db").string())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    Fill100();
    // Writes the hundred keys before timing, so each timed Save has just the counter to store.
    PlayerPrefs::Save();
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    int counter = 0;
    for (auto _ : state) {
        // A new value each time, so there is a real change to save; setting it stays outside the
        // timed span.
        PlayerPrefs::SetInt("savedata_counter", ++counter);
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = PlayerPrefs::Save();
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("Save failed");
            break;
        }
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        // With UseManualTime this is the time the benchmark reports, in seconds; the percentiles
        // keep their own copy in milliseconds.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    ReportPercentiles(state, ms);
    PlayerPrefs::Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveOneChangedKey)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveWithoutChanges(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = BenchDir("nochange");
    PlayerPrefs::Open((dir / "prefs.db").string());
    Fill100();
    // Stores the pending keys first, so the Saves in the loop find nothing changed.
    PlayerPrefs::Save();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::Save());
    PlayerPrefs::Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveWithoutChanges)->Unit(benchmark::kNanosecond);

// Open of a store with 100 keys: file open, identity and integrity checks, and the one loading query.
void BM_Open100Keys(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = BenchDir("load");
    const std::string path = (dir / "prefs.db").string();
    PlayerPrefs::Open(path);
    Fill100();
    PlayerPrefs::Save();
    // Closed here so that the loop's first Open has to load the store from its file.
    PlayerPrefs::Close();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = PlayerPrefs::Open(path);
        const auto t1 = std::chrono::steady_clock::now();
        // Checked after t1, so counting the entries adds nothing to the time.
        if (!ok || PlayerPrefs::AllEntries().size() != 100) {
            state.SkipWithError("store did not load its 100 keys");
            break;
        }
        // Closing is left out of the figure too, and makes the next iteration open the store
        // afresh.
        PlayerPrefs::Close();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    ReportPercentiles(state, ms);
    fs::remove_all(dir);
}
BENCHMARK(BM_Open100Keys)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
