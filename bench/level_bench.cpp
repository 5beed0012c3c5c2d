// Stroke following on a level scene: what one pointer report of a stroke costs the scene (the pointer
// converted through the game camera, every untouched target and the allowed region tested), on a
// region of 200 vertices with 10 targets, alone and raised through the drawing area's drag event; the
// same inside a whole engine frame (input, pointer routing, the scene); and opening, instantiating
// and setting up a shipped level until it takes input.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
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
#include "ui/PointerDownElement.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// Counting heap allocations; replacing the global allocation functions pairs malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
    const long long before = gAllocations.load();
    for (auto _ : state) {
        engine::Input::QueuePointer(path[i++ & 255], true);
        engine::FrameLoop::RunFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    if (!mgr->StateDown() || mgr->WasOut()) state.SkipWithError("the stroke left the path");
    engine::SceneManager::Reset();
}
BENCHMARK(BM_StrokeEngineFrame);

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
