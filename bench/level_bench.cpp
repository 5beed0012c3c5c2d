// Stroke following on a level scene: what one pointer report of a stroke costs the scene (the pointer
// converted through the game camera, the piece from the previous report traced against every
// untouched target and the allowed region), on a region of 200 vertices with 10 targets, alone and
// raised through the drawing area's drag event; the same inside a whole engine frame (input, pointer
// routing, the scene); on the densest level of the catalogue along its route, against the check of the
// report's point alone that the piece tracing replaced; and opening, instantiating and setting up a
// shipped level until it takes input.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"
#include "game/LevelComponents.h"
#include "support/AllocationCounter.h"
#include "ui/PointerDownElement.h"

namespace {

using brenlow::game::GameItem;
using brenlow::game::GameSceneManager;
using brenlow::game::ItemTypes;

constexpr float kPi = std::numbers::pi_v<float>;

struct Rig {
    engine::Camera* cam = nullptr;
    brenlow::ui::PointerDownElement* area = nullptr;
};

Rig MakeRig() {
    engine::SceneManager::Reset();
    engine::Input::Reset();
    engine::EventSystem::Current().Reset();
    engine::Screen::SetSize(540, 960);
    engine::Log::SetConsoleEnabled(false);
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    brenlow::game::RegisterLevelComponents();
    Rig rig;
    engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    rig.cam = camGo->AddComponent<engine::Camera>();
    // A full-screen drawing area on a canvas, as the main scene has, so strokes reach it through the event system.
    engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    engine::GameObject* areaGo = engine::GameObject::CreateWith<engine::RectTransform>("DrawArea", canvasGo->GetTransform());
    auto* rt = static_cast<engine::RectTransform*>(areaGo->GetTransform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    rig.area = areaGo->AddComponent<brenlow::ui::PointerDownElement>();
    canvas->UpdateLayout();
    return rig;
}

// A wavy ring of 200 vertices around the picture's centre (radius 170..230) with 10 targets on an
// inner circle; the pointer runs on a circle of radius 150 that passes no target.
GameSceneManager* MakeLevel() {
    engine::GameObject* root = engine::GameObject::Create("lvl_bench");
    engine::GameObject* game = engine::GameObject::Create("GameLayer", root->GetTransform());
    engine::GameObject* anim = engine::GameObject::Create("AnimationLayer", root->GetTransform());
    anim->SetActive(false);
    auto* mgr = root->AddComponent<GameSceneManager>();
    mgr->GameLayerGO = game;
    mgr->AnimationLayerGO = anim;
    auto item = [&](const std::string& name, ItemTypes type, engine::Vector2 pos) {
        engine::GameObject* go = engine::GameObject::Create(name, game->GetTransform());
        go->GetTransform()->SetPosition({pos.x, pos.y, 0});
        go->AddComponent<GameItem>()->itemType = type;
        mgr->gameLayerItems.emplace_back(go);
        return go;
    };
    std::vector<engine::Vector2> ring;
    for (int i = 0; i < 200; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 200;
        const float r = 200 + 30 * std::sin(10 * a);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    item("region", ItemTypes::MainCollider, {256, 256})->AddComponent<engine::PolygonCollider2D>()->SetPaths({ring});
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 10;
        item("circle_id" + std::to_string(i + 1), ItemTypes::GameCollider, {256 + 80 * std::cos(a), 256 + 80 * std::sin(a)})
            ->AddComponent<engine::CircleCollider2D>()
            ->radius = 18;
    }
    return mgr;
}

std::vector<engine::Vector2> PointerPath(const engine::Camera* cam) {
    std::vector<engine::Vector2> path;
    for (int i = 0; i < 256; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 256;
        const engine::Vector3 s = cam->WorldToScreenPoint({256 + 150 * std::cos(a), 256 + 150 * std::sin(a), 0});
        path.emplace_back(s.x, s.y);
    }
    return path;
}

// A level set up for play (the camera fitted), its pointer path in `path`, and a stroke pressed at the
// path's start through the frame loop.
GameSceneManager* StartStroke(const Rig& rig, std::vector<engine::Vector2>& path) {
    GameSceneManager* mgr = MakeLevel();
    mgr->InitForGame(rig.cam, rig.area);
    engine::FrameLoop::RunFrames(1);
    path = PointerPath(rig.cam);
    engine::Input::QueuePointer(path[0], true);
    engine::FrameLoop::RunFrames(1);
    return mgr;
}

// The scene's own work for one pointer report of a stroke.
void BM_StrokeCheckPerReport(benchmark::State& state) {
    Rig rig = MakeRig();
    std::vector<engine::Vector2> path;
    GameSceneManager* mgr = StartStroke(rig, path);
    std::size_t i = 0;
    for (auto _ : state) mgr->CheckDraw(path[i++ & 255]);
    if (!mgr->StateDown() || mgr->WasOut() || !mgr->CheckedColliders().empty()) state.SkipWithError("the stroke left the path");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_StrokeCheckPerReport);

// The same report raised as the drawing area's drag event (what the event system calls per movement).
void BM_StrokeDragReport(benchmark::State& state) {
    Rig rig = MakeRig();
    std::vector<engine::Vector2> path;
    GameSceneManager* mgr = StartStroke(rig, path);
    engine::PointerEventData data;
    data.pressPosition = path[0];
    data.dragging = true;
    std::size_t i = 0;
    for (auto _ : state) {
        data.position = path[i++ & 255];
        rig.area->OnDrag(data);
    }
    if (!mgr->StateDown() || mgr->WasOut() || !mgr->CheckedColliders().empty()) state.SkipWithError("the stroke left the path");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_StrokeDragReport);

// A pointer sample through engine::Input alone (queued and applied), for scale.
void BM_PointerSampleOnly(benchmark::State& state) {
    Rig rig = MakeRig();
    const std::vector<engine::Vector2> path = PointerPath(rig.cam);
    std::size_t i = 0;
    for (auto _ : state) {
        engine::Input::EndFrame();
        engine::Input::QueuePointer(path[i++ & 255], true);
        engine::Input::BeginFrame();
        benchmark::DoNotOptimize(engine::Input::PointerPosition());
    }
    engine::SceneManager::Reset();
}
BENCHMARK(BM_PointerSampleOnly);

// A whole engine frame (no drawing) while the stroke goes on: the sample routed by the event system to
// the drawing area and from its drag event to the scene; with the heap allocations per frame.
void BM_StrokeEngineFrame(benchmark::State& state) {
    Rig rig = MakeRig();
    std::vector<engine::Vector2> path;
    GameSceneManager* mgr = StartStroke(rig, path);
    std::size_t i = 1;
    long long frames = 0;
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        engine::Input::QueuePointer(path[i++ & 255], true);
        engine::FrameLoop::RunFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCounter::Count() - before) / static_cast<double>(frames);
    if (!mgr->StateDown() || mgr->WasOut()) state.SkipWithError("the stroke left the path");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_StrokeEngineFrame);

// The densest level of the catalogue: its allowed region has the most vertices (250), with 9 targets.
constexpr const char* kDensestLevel = "lvl_243_circuit";

struct RouteRig {
    Rig rig;
    engine::GameObject* go = nullptr;
    GameSceneManager* mgr = nullptr;
    std::vector<engine::Vector2> reports;  // screen points along the hint route
    engine::PointerEventData press;
};

// The densest level set up for play, with the screen points of a stroke along its hint route, one
// report every `spacing` world units (4: a slow stroke at 60 frames a second; 24: a fast swipe).
bool SetUpRoute(RouteRig& r, float spacing) {
    r.rig = MakeRig();
    engine::Log::SetConsoleEnabled(false);
    const std::string path =
        std::string(QUARROW_SOURCE_DIR) + "/server/StreamingAssets/Android/bundles/scenes/" + kDensestLevel;
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    auto asset = bundle ? bundle->LoadAsset(kDensestLevel) : nullptr;
    if (!asset || !asset->Root()) return false;
    r.go = engine::Instantiate(asset->Root());
    bundle->Unload(false);
    r.mgr = r.go->GetComponent<GameSceneManager>();
    r.mgr->InitForGame(r.rig.cam, r.rig.area);
    engine::FrameLoop::RunFrames(1);
    const std::vector<engine::Vector3>& route = r.mgr->HintPointsList();
    if (route.size() < 2) return false;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const engine::Vector2 a{route[i - 1].x, route[i - 1].y}, b{route[i].x, route[i].y};
        const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / spacing)));
        for (int k = i == 1 ? 0 : 1; k <= n; ++k) {
            const engine::Vector2 w = a + (b - a) * (static_cast<float>(k) / n);
            const engine::Vector3 sp = r.rig.cam->WorldToScreenPoint({w.x, w.y, 0});
            r.reports.emplace_back(sp.x, sp.y);
        }
    }
    r.press.position = r.reports[0];
    r.press.pressPosition = r.reports[0];
    return true;
}

// The scene's own work per report of strokes along the densest level's route, each piece traced; the
// stroke starts over at the end of the route (input off and on, a new press), which the figure includes.
void BM_DensestLevelPieceCheck(benchmark::State& state) {
    RouteRig r;
    if (!SetUpRoute(r, static_cast<float>(state.range(0)))) {
        state.SkipWithError("the densest level did not open");
        return;
    }
    std::size_t i = 0;
    long long touched = 0;
    r.rig.area->OnPointerDown(r.press);
    for (auto _ : state) {
        r.mgr->CheckDraw(r.reports[i]);
        if (++i == r.reports.size()) {
            touched += static_cast<long long>(r.mgr->CheckedColliders().size());
            i = 0;
            r.mgr->SetCanInput(false);
            r.mgr->SetCanInput(true);
            r.rig.area->OnPointerDown(r.press);
        }
    }
    if (r.mgr->WasOut()) state.SkipWithError("the route left the region");
    state.counters["reports_per_stroke"] = static_cast<double>(r.reports.size());
    state.counters["targets"] = static_cast<double>(r.mgr->CollidersList().size());
    if (touched == 0 && state.iterations() > static_cast<benchmark::IterationCount>(r.reports.size()))
        state.SkipWithError("the route touched no target");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_DensestLevelPieceCheck)->Arg(4)->Arg(24);

// The check it replaced, on the same reports: the report's point alone against every untouched target
// and the region (what a frame of a stroke cost before pieces were traced), with the same restarts.
void BM_DensestLevelPointCheck(benchmark::State& state) {
    RouteRig r;
    if (!SetUpRoute(r, static_cast<float>(state.range(0)))) {
        state.SkipWithError("the densest level did not open");
        return;
    }
    std::vector<const engine::Collider2D*> targets;
    for (const GameItem* t : r.mgr->CollidersList()) targets.push_back(t->ItemCollider());
    const engine::Collider2D* region = r.mgr->MainColliderItem()->ItemCollider();
    std::vector<char> hit(targets.size(), 0);
    bool out = false;
    std::size_t i = 0;
    long long touched = 0;
    for (auto _ : state) {
        const engine::Vector3 w = r.rig.cam->ScreenToWorldPoint({r.reports[i].x, r.reports[i].y, 0});
        const engine::Vector2 p{w.x, w.y};
        for (std::size_t k = 0; k < targets.size(); ++k) {
            if (!hit[k] && targets[k]->OverlapPoint(p)) {
                hit[k] = 1;
                ++touched;
            }
        }
        if (!out && !region->OverlapPoint(p)) out = true;
        if (++i == r.reports.size()) {
            i = 0;
            std::fill(hit.begin(), hit.end(), 0);
            out = false;
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["reports_per_stroke"] = static_cast<double>(r.reports.size());
    if (touched == 0 && state.iterations() > static_cast<benchmark::IterationCount>(r.reports.size()))
        state.SkipWithError("the route touched no target");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_DensestLevelPointCheck)->Arg(4)->Arg(24);

// Opening a shipped level's bundle, instantiating its scene and setting it up until it takes input.
void BM_OpenInstantiateSetUp(benchmark::State& state, const char* scene) {
    Rig rig = MakeRig();
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const std::string path = std::string(QUARROW_SOURCE_DIR) + "/assets/bundles/scenes/" + scene;
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(path);
        auto asset = bundle ? bundle->LoadAsset(scene) : nullptr;
        if (!asset || !asset->Root()) {
            state.SkipWithError("the bundle did not open");
            break;
        }
        engine::GameObject* go = engine::Instantiate(asset->Root());
        bundle->Unload(false);
        auto* mgr = go->GetComponent<GameSceneManager>();
        mgr->InitForGame(rig.cam, rig.area);
        engine::FrameLoop::RunFrames(1);
        if (!mgr->CanInput()) state.SkipWithError("no input after the set-up frame");
        state.PauseTiming();
        engine::DestroyImmediate(go);
        asset.reset();
        state.ResumeTiming();
    }
    engine::SceneManager::Reset();
}
BENCHMARK_CAPTURE(BM_OpenInstantiateSetUp, lvl_001_ball, "lvl_001_ball")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenInstantiateSetUp, lvl_015_branches, "lvl_015_branches")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
