// What drawing a level frame costs the engine, next to a bare SDL program that draws exactly the same
// picture: the whole game is started headless on level 1, the fader is shown at half alpha over the level
// (the costliest steady frame), and the frame the engine draws is described command by command to a bare
// SDL program (bench/support/BareReplay.h) that rasterises each picture once at the size the engine draws it
// and then only copies. Both draw on their own software renderer in this process, alternately, so they see
// the same machine load; the two pictures are compared pixel by pixel, so the bare program is known to draw
// what the engine draws.
//
//   render_bench                       Google Benchmark run: engine frame, bare frame, and the two side by side
//   render_bench --first-frame-figure  process start to first frame, headless: the game started through its
//                                      boot and its first frame drawn, against the bare program (bare_sdl_frame)
//                                      drawing the same first frame; N fresh processes each, medians
//   render_bench --first-frame NS      (child) the game's first frame; prints nanoseconds since NS (CLOCK_MONOTONIC)
//   render_bench --describe-first-frame FILE   writes the game's first frame as the bare program's description
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "support/BareReplay.h"
#include "support/GameStage.h"
#include "ui/GlobalBackground.h"

using namespace engine;

namespace {

extern "C" char** environ;

std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool AxisAligned(const Vector2 c[4]) {
    constexpr float e = 1e-3f;
    return std::fabs(c[0].x - c[1].x) < e && std::fabs(c[2].x - c[3].x) < e && std::fabs(c[1].y - c[2].y) < e &&
           std::fabs(c[0].y - c[3].y) < e;
}

SDL_Color Bytes(const Color& c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The whole pixels a quad covers: its corners rounded.
SDL_Rect WholePixels(const Vector2 c[4]) {
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    const int rx0 = int(std::lround(x0)), ry0 = int(std::lround(y0));
    return {rx0, ry0, int(std::lround(x1)) - rx0, int(std::lround(y1)) - ry0};
}

// The engine's frame as the bare program's operations; false (with `error`) for a command a bare program of
// this kind does not draw.
bool Describe(const DrawList& list, std::vector<bench::BareOp>& ops, std::string& error) {
    using K = bench::BareOp::Kind;
    for (const DrawCommand& c : list) {
        bench::BareOp o;
        o.color = Bytes(c.color);
        switch (c.kind) {
            case DrawCommand::Kind::Clip: {
                o.kind = K::Clip;
                const int x0 = int(std::floor(c.rect.x)), y0 = int(std::floor(c.rect.y));
                o.rect = {x0, y0, int(std::ceil(c.rect.XMax())) - x0, int(std::ceil(c.rect.YMax())) - y0};
                break;
            }
            case DrawCommand::Kind::Unclip:
                o.kind = K::Unclip;
                break;
            case DrawCommand::Kind::Image:
                if (!AxisAligned(c.corners)) return (error = "a turned quad"), false;
                o.rect = WholePixels(c.corners);
                if (!c.sprite) {
                    o.kind = K::Fill;
                } else if (c.imageMode == DrawImageMode::Filled && c.fillAmount < 1) {
                    return (error = "a filled image"), false;
                } else {
                    o.kind = c.imageMode == DrawImageMode::Sliced ? K::Sliced : K::Image;
                    o.source = c.sprite->Name();
                    o.bytes.assign(c.sprite->Data().begin(), c.sprite->Data().end());
                    o.scale = c.borderScale;
                    o.border[0] = int(c.border.x);
                    o.border[1] = int(c.border.y);
                    o.border[2] = int(c.border.z);
                    o.border[3] = int(c.border.w);
                }
                break;
            case DrawCommand::Kind::Text:
                o.kind = K::Text;
                o.source = c.font ? c.font->Path() : "";
                o.fontSize = std::clamp(int(std::lround(c.fontSize)), 1, 1024);
                o.wrap = c.wrap ? std::max(1, int(std::floor(c.rect.width))) : 0;
                o.align = int(c.alignment);
                o.rect = {int(std::lround(c.rect.x)), int(std::lround(c.rect.y)), int(std::lround(c.rect.width)),
                          int(std::lround(c.rect.height))};
                o.text = c.text;
                break;
            default:
                return (error = "a polygon, line or focus overlay"), false;
        }
        ops.push_back(std::move(o));
    }
    return true;
}

// Channels differing by more than one step, counted per pixel.
long DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = ra[x], q = rb[x];
            for (int s = 0; s < 24; s += 8) {
                if (std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)) > 1) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

struct LevelFrame {
    bench::GameStage stage;
    SDL_Surface* bareSurface = nullptr;
    SDL_Renderer* bareRenderer = nullptr;
    bench::BareReplay bare;
    std::string error;
    std::size_t commands = 0;

    bool Init() {
        if (!stage.Start(1)) return (error = "level 1 did not start"), false;
        auto* fader = FindObjectOfType<brenlow::ui::GlobalBackground>(true);
        if (!fader) return (error = "no fader"), false;
        fader->GetGameObject()->SetActive(true);
        fader->SetColorAlpha(0.5f);
        for (int i = 0; i < 5; ++i) EngineFrame();  // caches warm
        std::vector<bench::BareOp> ops;
        commands = RenderPipeline::LastDrawList().size();
        if (!Describe(RenderPipeline::LastDrawList(), ops, error)) return false;
        SDL_Surface* target = stage.Backend().Surface();
        bareSurface = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
        bareRenderer = SDL_CreateSoftwareRenderer(bareSurface);
        if (!bare.Prepare(bareRenderer, std::move(ops), error)) return false;
        for (int i = 0; i < 5; ++i) bare.Frame();
        return true;
    }
    __attribute__((noinline)) void EngineFrame() {
        stage.Backend().RenderNow();
        SDL_RenderFlush(stage.Backend().Drawer()->Native());
    }
    long Differing() {
        EngineFrame();
        bare.Frame();
        return DifferingPixels(stage.Backend().Surface(), bareSurface);
    }
};

LevelFrame* gLevel = nullptr;

LevelFrame* Level() {
    if (!gLevel) {
        gLevel = new LevelFrame();
        if (!gLevel->Init()) std::fprintf(stderr, "render_bench: %s\n", gLevel->error.c_str());
    }
    return gLevel;
}

bool Ready(benchmark::State& state) {
    if (Level()->error.empty()) return true;
    state.SkipWithError(Level()->error.c_str());
    return false;
}

void BM_LevelFrameEngine(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) Level()->EngineFrame();
    state.counters["commands"] = double(Level()->commands);
}
BENCHMARK(BM_LevelFrameEngine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LevelFrameBare(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) Level()->bare.Frame();
}
BENCHMARK(BM_LevelFrameBare)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Alternates the two frames; medians with their spread, the ratio of the medians, and how many pixels of
// the two pictures differ.
void BM_LevelFrameSideBySide(benchmark::State& state) {
    if (!Ready(state)) return;
    LevelFrame& f = *Level();
    std::vector<double> engineMs, bareMs;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.EngineFrame();
        const auto t1 = std::chrono::steady_clock::now();
        f.bare.Frame();
        const auto t2 = std::chrono::steady_clock::now();
        engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double e = median(engineMs), b = median(bareMs);
    state.counters["engine_median_ms"] = e;
    state.counters["engine_min_ms"] = *std::min_element(engineMs.begin(), engineMs.end());
    state.counters["engine_max_ms"] = *std::max_element(engineMs.begin(), engineMs.end());
    state.counters["bare_median_ms"] = b;
    state.counters["bare_min_ms"] = *std::min_element(bareMs.begin(), bareMs.end());
    state.counters["bare_max_ms"] = *std::max_element(bareMs.begin(), bareMs.end());
    state.counters["ratio"] = e / b;
    state.counters["pixels_differing"] = double(f.Differing());
}
BENCHMARK(BM_LevelFrameSideBySide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// --- process start to first frame ---------------------------------------------------------------

// The game started as the launcher starts it, headless, and its first frame drawn.
bool GameFirstFrame(bench::GameStage& stage) {
    if (!stage.StartOnly()) return false;
    RenderPipeline::SetRenderEveryFrame(true);
    stage.Backend().RunFrame(1.0 / 60.0);
    SDL_RenderFlush(stage.Backend().Drawer()->Native());
    return true;
}

int FirstFrameChild(std::int64_t spawnedAt) {
    bench::GameStage stage;
    if (!GameFirstFrame(stage)) return 1;
    std::printf("%lld\n", static_cast<long long>(MonotonicNs() - spawnedAt));
    std::fflush(stdout);
    std::_Exit(0);  // the figure ends at the first frame; shutting the game down is not part of it
}

int DescribeFirstFrame(const std::string& file) {
    bench::GameStage stage;
    if (!GameFirstFrame(stage)) return 1;
    std::vector<bench::BareOp> ops;
    std::string error;
    if (!Describe(RenderPipeline::LastDrawList(), ops, error)) {
        std::fprintf(stderr, "render_bench: the first frame holds %s\n", error.c_str());
        return 1;
    }
    for (const bench::BareOp& o : ops) {
        if (o.kind != bench::BareOp::Kind::Clip && o.kind != bench::BareOp::Kind::Unclip && o.kind != bench::BareOp::Kind::Fill &&
            o.source.empty()) {
            std::fprintf(stderr, "render_bench: the first frame draws a picture that is no file\n");
            return 1;
        }
    }
    std::ofstream(file) << bench::WriteOps(ops);
    stage.Stop();
    return 0;
}

// Runs a program and reads the one number it prints.
double SpawnAndRead(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    copy.push_back(std::to_string(MonotonicNs()));
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return std::stod(text) / 1e6;
}

int FirstFrameFigure(const char* self) {
    const std::string dir(self, std::strrchr(self, '/') ? std::size_t(std::strrchr(self, '/') - self) : 0);
    const std::string bareProgram = (dir.empty() ? "." : dir) + "/bare_sdl_frame";
    const std::string description = "/tmp/quarrow-first-frame-" + std::to_string(::getpid()) + ".txt";
    if (DescribeFirstFrame(description) != 0) return 1;
    std::vector<double> engine, bare;
    constexpr int kRuns = 21;
    for (int i = 0; i < kRuns + 2; ++i) {  // the first two of each warm the file cache
        const double e = SpawnAndRead({self, "--first-frame"});
        const double b = SpawnAndRead({bareProgram, description});
        if (e < 0 || b < 0) {
            std::fprintf(stderr, "render_bench: a first-frame run failed (engine %.1f, bare %.1f)\n", e, b);
            return 1;
        }
        if (i >= 2) {
            engine.push_back(e);
            bare.push_back(b);
        }
    }
    std::remove(description.c_str());
    std::sort(engine.begin(), engine.end());
    std::sort(bare.begin(), bare.end());
    const double em = engine[engine.size() / 2], bm = bare[bare.size() / 2];
    std::printf("process start to first frame, headless (%d runs each): game %.1f ms (%.1f-%.1f), bare SDL %.1f ms (%.1f-%.1f), ratio %.2f\n",
                kRuns, em, engine.front(), engine.back(), bm, bare.front(), bare.back(), em / bm);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-frame") == 0 && i + 1 < argc) return FirstFrameChild(std::atoll(argv[i + 1]));
        if (std::strcmp(argv[i], "--first-frame-figure") == 0) return FirstFrameFigure(argv[0]);
        if (std::strcmp(argv[i], "--describe-first-frame") == 0 && i + 1 < argc) return DescribeFirstFrame(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gLevel && gLevel->error.empty()) gLevel->stage.Stop();
    return 0;
}
