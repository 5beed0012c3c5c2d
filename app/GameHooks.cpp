#include "GameHooks.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/GameItem.h"
#include "game/GamePlayController.h"
#include "game/GameSceneManager.h"
#include "game/state/GlobalGameData.h"
#include "ui/MusicController.h"
#include "ui/PointerDownElement.h"
#include "engine/ui/UIQuery.h"

using brenlow::game::GameItem;
using brenlow::game::GameSceneManager;
using engine::Vector2;
using engine::Vector3;

namespace quarrow {

namespace {

engine::Camera* SceneCamera(const GameSceneManager* scene) {
    if (engine::Camera* cam = scene->gameCamera.Get()) return cam;
    return GameSceneManager::GameCamera.Get();
}

// World points to screen pixels; empty when a point falls off the screen (a stroke there would be lost).
std::vector<Vector2> ToScreen(const engine::Camera* cam, const std::vector<Vector2>& world) {
    std::vector<Vector2> out;
    out.reserve(world.size());
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    for (const Vector2& p : world) {
        const Vector3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
        if (!(s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h)) return {};
        out.emplace_back(s.x, s.y);
    }
    return out;
}

// How many targets a stroke along `path` (world) leaves untouched; -1 when it leaves the allowed region.
// The path is walked in steps much finer than any frame of a drawn stroke, so the answer holds for
// whichever frames the stroke is sampled at.
int UntouchedTargets(const std::vector<Vector2>& path, const engine::Collider2D* region,
                     const std::vector<const engine::Collider2D*>& targets, float step) {
    std::vector<bool> touched(targets.size(), false);
    auto visit = [&](Vector2 p) {
        if (!region->OverlapPoint(p)) return false;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!touched[i] && targets[i] && targets[i]->OverlapPoint(p)) touched[i] = true;
        }
        return true;
    };
    if (path.empty() || !visit(path.front())) return -1;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector2 a = path[i - 1], b = path[i];
        const int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / step)));
        for (int k = 1; k <= n; ++k) {
            if (!visit(a + (b - a) * (static_cast<float>(k) / n))) return -1;
        }
    }
    int untouched = 0;
    for (bool t : touched) untouched += t ? 0 : 1;
    return untouched;
}

// A short closed wiggle around `c` with radius `r` (a single point for r = 0).
std::vector<Vector2> Wiggle(Vector2 c, float r) {
    if (r <= 0) return {c};
    std::vector<Vector2> path{c};
    for (int k = 0; k <= 8; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4.0f;
        path.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    path.push_back(c);
    return path;
}

// The shortest straight way out of the region from `from` (world), ending a little beyond its edge and
// on screen: the point where it ends, or none when no direction leaves within `reach`.
std::optional<Vector2> WayOut(const engine::Camera* cam, const engine::Collider2D* region, Vector2 from, float reach,
                              float step) {
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    std::optional<Vector2> best;
    float bestLength = reach;
    for (int k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 16.0f;
        const Vector2 dir{std::cos(a), std::sin(a)};
        for (float d = step; d < bestLength; d += step) {
            if (region->OverlapPoint(from + dir * d)) continue;
            // Beyond the edge by a few steps, and still outside there.
            const Vector2 end = from + dir * (d + 4 * step);
            const Vector3 s = cam->WorldToScreenPoint({end.x, end.y, 0});
            if (!region->OverlapPoint(end) && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) {
                best = end;
                bestLength = d;
            }
            break;
        }
    }
    return best;
}

}  // namespace

void GameHooks::Fill(ScenarioHooks& hooks) {
    hooks.currentLevel = [] { return brenlow::game::GlobalGameData::Level(); };
    hooks.hintCount = [] { return brenlow::game::GlobalGameData::BoosterHintCount(); };
    hooks.levelAcceptsStrokes = &GameHooks::LevelAcceptsStrokes;
    hooks.solveStroke = &GameHooks::SolveStroke;
    hooks.missStroke = &GameHooks::MissStroke;
    hooks.musicState = &GameHooks::Music;
}

std::optional<ScenarioHooks::MusicState> GameHooks::Music() {
    const brenlow::ui::MusicController* music = brenlow::ui::MusicController::Instance();
    const engine::AudioSource* source = music ? music->musicSource.Get() : nullptr;
    if (!source) return std::nullopt;
    ScenarioHooks::MusicState state;
    if (const auto clip = source->Clip()) state.clip = clip->Name();
    state.playing = source->IsPlaying();
    state.muted = source->Mute();
    return state;
}

GameSceneManager* GameHooks::CurrentScene() {
    GameSceneManager* last = nullptr;
    for (GameSceneManager* scene : engine::FindObjectsOfType<GameSceneManager>()) {
        if (scene->CanInput()) return scene;
        last = scene;
    }
    return last;
}

bool GameHooks::LevelAcceptsStrokes() {
    const GameSceneManager* scene = CurrentScene();
    if (!scene || !scene->CanInput()) return false;
    for (const brenlow::game::GamePlayController* play : engine::FindObjectsOfType<brenlow::game::GamePlayController>()) {
        if (!play->IsPlaying()) return false;
    }
    // As a player sees it: a press where the route begins reaches the drawing area (no curtain,
    // popup or panel in front of it).
    const std::vector<Vector2> route = SolveStroke();
    if (route.empty()) return false;
    for (const engine::GameObject* go = engine::UIQuery::ObjectAt(route.front()); go;
         go = go->GetTransform()->Parent() ? go->GetTransform()->Parent()->GetGameObject() : nullptr) {
        if (go->GetComponent<brenlow::ui::PointerDownElement>()) return true;
    }
    return false;
}

std::vector<Vector2> GameHooks::SolveStroke() {
    const GameSceneManager* scene = CurrentScene();
    if (!scene) return {};
    const engine::Camera* cam = SceneCamera(scene);
    if (!cam) return {};
    std::vector<Vector2> route;
    for (const Vector3& p : scene->HintPointsList()) route.emplace_back(p.x, p.y);
    return ToScreen(cam, route);
}

std::vector<Vector2> GameHooks::MissStroke() {
    const GameSceneManager* scene = CurrentScene();
    if (!scene) return {};
    const engine::Camera* cam = SceneCamera(scene);
    const GameItem* regionItem = scene->MainColliderItem();
    const engine::Collider2D* region = regionItem ? regionItem->ItemCollider() : nullptr;
    if (!cam || !region) return {};
    std::vector<const engine::Collider2D*> targets;
    std::vector<Vector2> centres;
    for (const GameItem* t : scene->CollidersList()) {
        targets.push_back(t->ItemCollider());
        const Vector3 p = t->GetTransform()->Position();
        centres.emplace_back(p.x, p.y);
    }
    if (targets.empty()) return {};

    // Places to try, best first: the hint points (each near one target, away from the rest), the
    // targets themselves, then a grid over the picture.
    std::vector<Vector2> candidates;
    for (const Vector3& p : scene->HintPointsList()) candidates.emplace_back(p.x, p.y);
    candidates.insert(candidates.end(), centres.begin(), centres.end());
    const float w = static_cast<float>(scene->SceneWidth), h = static_cast<float>(scene->SceneHeight);
    constexpr int kGrid = 24;
    for (int y = 1; y < kGrid; ++y) {
        for (int x = 1; x < kGrid; ++x) candidates.emplace_back(w * x / kGrid, h * y / kGrid);
    }
    const float base = std::max(w, h) * 0.03f;
    const float step = std::max(base, 1.0f) * 0.05f;
    for (const float r : {base, base * 0.5f, 0.0f}) {
        for (const Vector2& c : candidates) {
            std::vector<Vector2> path = Wiggle(c, r);
            if (UntouchedTargets(path, region, targets, step) < 1) continue;
            const std::optional<Vector2> out = WayOut(cam, region, path.back(), std::max(w, h) * 0.5f, step);
            if (!out) continue;
            path.push_back(*out);
            std::vector<Vector2> screen = ToScreen(cam, path);
            if (!screen.empty()) return screen;
        }
    }
    return {};
}

}  // namespace quarrow
