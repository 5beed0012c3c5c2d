// Frame cost of a level-like scene drawn headless by the engine (camera, sprite renderers, a line
// renderer, canvas-like images and texts, a full-screen fader), next to a bare SDL program drawing
// the same primitives on its own software renderer in the same process.
//
//   render_bench                 Google Benchmark run (engine, bare SDL, and the two interleaved)
//   render_bench --first-frame   start the headless backend, draw one frame, print the time from
//                                process start and the peak RSS, exit
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kSprites = 30, kImages = 20, kTexts = 10, kLinePoints = 300;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Asset(const std::string& rel) { return std::string(QUARROW_SOURCE_DIR) + "/assets/" + rel; }

// A level picture: a full-size SVG with a handful of filled shapes.
std::string BackgroundSvg() {
    std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="960" viewBox="0 0 540 960">)";
    s += R"(<rect width="540" height="960" fill="#FFF6E9"/>)";
    s += R"(<path d="M60 200 C160 80 380 80 480 200 S520 520 270 700 S20 380 60 200 Z" fill="#E4DCEE"/>)";
    s += R"(<circle cx="270" cy="420" r="150" fill="#FFFFFF" stroke="#3B3355" stroke-width="8"/>)";
    s += R"(<path d="M170 420 Q270 300 370 420 T170 420" fill="#FFB23F" fill-opacity="0.8"/>)";
    s += "</svg>";
    return s;
}

const char* kIcons[] = {"icons/star_filled.svg", "icons/hint_bulb.svg", "icons/gear.svg", "icons/check_mark.svg",
                        "icons/close.svg", "icons/sound_on.svg"};

struct Line {
    std::vector<Vector2> pts;
};

Line MakeLine() {
    Line l;
    for (int i = 0; i < kLinePoints; ++i) {
        const float t = float(i) / float(kLinePoints - 1);
        l.pts.push_back({60 + 420 * t, 480 + 180 * std::sin(t * 12.0f) * (1 - 0.5f * t)});
    }
    return l;
}

Rect ImageRect(int i) { return {float(24 + (i % 4) * 128), float(40 + (i / 4) * 60), 112, 52}; }
Rect TextRect(int i) { return {float(40 + (i % 2) * 240), float(700 + (i / 2) * 44), 220, 40}; }
std::string TextOf(int i) { return "Level " + std::to_string(i + 1) + " · Ωμέγα"; }

// --- the engine's scene -----------------------------------------------------------------------

struct EngineScene {
    std::vector<std::shared_ptr<Sprite>> ui;
    std::shared_ptr<Font> font;
};
EngineScene* gScene = nullptr;

void CollectCanvas(const Camera* camera, DrawList& out) {
    if (camera != nullptr || !gScene) return;  // everything below is an overlay canvas
    for (int i = 0; i < kImages; ++i) {
        const Rect r = ImageRect(i);
        DrawCommand& c = out.emplace_back();
        c.kind = DrawCommand::Kind::Image;
        c.sprite = gScene->ui[static_cast<std::size_t>(i % 2)];
        c.corners[0] = {r.x, r.YMax()};
        c.corners[1] = {r.x, r.y};
        c.corners[2] = {r.XMax(), r.y};
        c.corners[3] = {r.XMax(), r.YMax()};
        if (i % 2 == 0) {
            c.imageMode = DrawImageMode::Sliced;
            c.border = {64, 64, 64, 64};
            c.borderScale = 0.25f;
        }
    }
    for (int i = 0; i < kTexts; ++i) {
        DrawCommand& c = out.emplace_back();
        c.kind = DrawCommand::Kind::Text;
        c.text = TextOf(i);
        c.font = gScene->font;
        c.fontSize = 22;
        c.color = *Color::FromHex("#3B3355");
        c.rect = TextRect(i);
        c.alignment = TextAnchor::MiddleLeft;
    }
    DrawCommand& fader = out.emplace_back();
    fader.kind = DrawCommand::Kind::Image;
    fader.color = Color{1.0f, 0.965f, 0.914f, 0.5f};
    fader.corners[0] = {0, float(kH)};
    fader.corners[1] = {0, 0};
    fader.corners[2] = {float(kW), 0};
    fader.corners[3] = {float(kW), float(kH)};
}

void BuildEngineScene(EngineScene& scene) {
    SceneManager::Reset();
    // World units are pixels of the level picture: orthographic size 480 shows 960 units.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({270, 480, 10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 480;

    GameObject* bg = GameObject::Create("background");
    bg->GetTransform()->SetPosition({270, 480, 0});
    bg->AddComponent<SpriteRenderer>()->sprite = Sprite::FromSvg(BackgroundSvg());

    std::vector<std::shared_ptr<Sprite>> icons;
    for (const char* name : kIcons) icons.push_back(Sprite::Load(Asset("ui/") + name));
    for (int i = 0; i < kSprites; ++i) {
        GameObject* go = GameObject::Create("sprite");
        go->GetTransform()->SetPosition({float(50 + (i % 6) * 88), float(120 + (i / 6) * 150), 0});
        if (i % 5 == 0) go->GetTransform()->SetLocalEulerAngles({0, 0, float(i * 7)});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = icons[static_cast<std::size_t>(i) % icons.size()];
        r->size = {56, 56};
        r->sortingOrder = 1;
    }
    GameObject* lineGo = GameObject::Create("stroke");
    auto* line = lineGo->AddComponent<LineRenderer>();
    for (const Vector2& p : MakeLine().pts) line->positions.push_back({p.x, float(kH) - p.y, 0});
    line->startWidth = line->endWidth = 12;
    line->startColor = line->endColor = *Color::FromHex("#3B3355");
    line->sortingOrder = 2;

    scene.ui = {Sprite::Load(Asset("ui/panel.svg")), Sprite::Load(Asset("ui/button_primary.svg"))};
    scene.font = Font::Load(Asset("fonts/DejaVuSans.ttf"));
    gScene = &scene;
    RenderPipeline::SetCanvasCollector(&CollectCanvas);
}

// --- the bare SDL program ---------------------------------------------------------------------

struct Bare {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* background = nullptr;
    std::vector<SDL_Texture*> icons;
    std::vector<SDL_Texture*> ui;
    std::vector<SDL_Texture*> texts;
    std::vector<SDL_Rect> textRects;
    std::vector<SDL_Vertex> line;
    TTF_Font* font = nullptr;

    SDL_Texture* Svg(const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        return t;
    }
    void Init() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        background = Svg(BackgroundSvg(), kW, kH);
        for (const char* name : kIcons) icons.push_back(Svg(ReadFile(Asset("ui/") + name), 56, 56));
        ui.push_back(Svg(ReadFile(Asset("ui/panel.svg")), 48, 48));
        ui.push_back(Svg(ReadFile(Asset("ui/button_primary.svg")), 112, 52));
        TTF_Init();
        font = TTF_OpenFont(Asset("fonts/DejaVuSans.ttf").c_str(), 22);
        for (int i = 0; i < kTexts; ++i) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, TextOf(i).c_str(), SDL_Color{0x3B, 0x33, 0x55, 255});
            texts.push_back(SDL_CreateTextureFromSurface(renderer, s));
            const Rect r = TextRect(i);
            textRects.push_back({int(r.x), int(r.y + (r.height - float(s->h)) / 2), s->w, s->h});
            SDL_FreeSurface(s);
        }
        // The line as one quad per segment.
        const Line l = MakeLine();
        const SDL_Color ink{0x3B, 0x33, 0x55, 255};
        for (std::size_t i = 0; i + 1 < l.pts.size(); ++i) {
            const Vector2 a = l.pts[i], b = l.pts[i + 1];
            const Vector2 d = glm::normalize(b - a), n{-d.y * 6, d.x * 6};
            const SDL_FPoint p[4] = {{a.x + n.x, a.y + n.y}, {a.x - n.x, a.y - n.y}, {b.x - n.x, b.y - n.y}, {b.x + n.x, b.y + n.y}};
            for (int k : {0, 1, 2, 0, 2, 3}) line.push_back({p[k], ink, {0, 0}});
        }
    }
    __attribute__((noinline)) void Frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            const SDL_Rect r{50 + (i % 6) * 88 - 28, kH - (120 + (i / 6) * 150) - 28, 56, 56};
            SDL_RenderCopyEx(renderer, icons[static_cast<std::size_t>(i) % icons.size()], nullptr, &r,
                             i % 5 == 0 ? -double(i * 7) : 0.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderGeometry(renderer, nullptr, line.data(), static_cast<int>(line.size()), nullptr, 0);
        for (int i = 0; i < kImages; ++i) {
            const Rect r = ImageRect(i);
            if (i % 2 == 0) {
                // 9 slices of a 48 px raster with 16 px borders.
                const int xs[4] = {int(r.x), int(r.x) + 16, int(r.XMax()) - 16, int(r.XMax())};
                const int ys[4] = {int(r.y), int(r.y) + 16, int(r.YMax()) - 16, int(r.YMax())};
                const int ss[4] = {0, 16, 32, 48};
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        const SDL_Rect src{ss[x], ss[y], 16, 16};
                        const SDL_Rect dst{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
                        SDL_RenderCopy(renderer, ui[0], &src, &dst);
                    }
                }
            } else {
                const SDL_Rect dst{int(r.x), int(r.y), int(r.width), int(r.height)};
                SDL_RenderCopy(renderer, ui[1], nullptr, &dst);
            }
        }
        for (int i = 0; i < kTexts; ++i) SDL_RenderCopy(renderer, texts[static_cast<std::size_t>(i)], nullptr, &textRects[static_cast<std::size_t>(i)]);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0xFF, 0xF6, 0xE9, 128);
        SDL_RenderFillRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
    }
};

struct Fixture {
    HeadlessBackend backend;
    EngineScene scene;
    Bare bare;
    bool ready = false;
    void Init() {
        if (ready) return;
        Log::SetConsoleEnabled(false);
        HeadlessBackend::Options o;
        o.width = kW;
        o.height = kH;
        backend.Init(o);
        BuildEngineScene(scene);
        bare.Init();
        for (int i = 0; i < 5; ++i) {  // warm caches on both sides
            EngineFrame();
            bare.Frame();
        }
        ready = true;
    }
    __attribute__((noinline)) void EngineFrame() {
        backend.RenderNow();
        SDL_RenderFlush(backend.Drawer()->Native());
    }
};

Fixture& F() {
    static Fixture f;
    f.Init();
    return f;
}

void BM_EngineFrame(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) f.EngineFrame();
    state.counters["commands"] = double(RenderPipeline::LastDrawList().size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BareSdlFrame(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) f.bare.Frame();
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Alternates the two frames so both see the same machine load; reports the medians and their ratio.
void BM_SideBySide(benchmark::State& state) {
    Fixture& f = F();
    std::vector<double> engineMs, bareMs;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        f.EngineFrame();
        auto t1 = std::chrono::steady_clock::now();
        f.bare.Frame();
        auto t2 = std::chrono::steady_clock::now();
        engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double e = median(engineMs), b = median(bareMs);
    state.counters["engine_median_ms"] = e;
    state.counters["bare_median_ms"] = b;
    state.counters["ratio"] = e / b;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Seconds since the process started, from /proc (start time in clock ticks after boot).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) start = std::stoull(field);
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9;
    return now - double(start) / double(sysconf(_SC_CLK_TCK));
}

int FirstFrame() {
    const auto mainStart = std::chrono::steady_clock::now();
    Log::SetConsoleEnabled(false);
    HeadlessBackend backend;
    if (!backend.Init()) return 1;
    EngineScene scene;
    BuildEngineScene(scene);
    backend.RenderNow();
    SDL_RenderFlush(backend.Drawer()->Native());
    const double fromMain = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStart).count();
    const double fromStart = SecondsSinceProcessStart() * 1000;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first headless frame: %.1f ms after main(), %.0f ms after process start (10 ms resolution), peak RSS %.1f MB\n",
                fromMain, fromStart, double(usage.ru_maxrss) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-frame") == 0) return FirstFrame();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
