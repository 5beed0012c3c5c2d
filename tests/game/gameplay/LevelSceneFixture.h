#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/modules/EngineModules.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"
#include "game/LevelComponents.h"
#include "ui/PointerDownElement.h"

namespace quarrow::test {

/// A 540×960 screen with the engine's frame modules, a game camera, a full-screen drawing area, and
/// helpers that build small level scenes in code and draw strokes through queued pointer input.
class LevelSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        engine::EngineModules::RegisterAll();
        engine::EngineModules::InstallAll();
        brenlow::game::RegisterLevelComponents();

        engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<engine::Camera>();

        engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        engine::GameObject* areaGo = engine::GameObject::CreateWith<engine::RectTransform>("DrawArea", canvasGo->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(areaGo->GetTransform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        area = areaGo->AddComponent<brenlow::ui::PointerDownElement>();
        canvas->UpdateLayout();
    }
    void TearDown() override { engine::EngineModules::ResetAll(); }

public:
    /// A circle target (name, centre, radius) of a scene built by MakeScene.
    struct TargetSpec {
        std::string name;
        engine::Vector2 center;
        float radius = 20;
    };
    /// A hint point (id, position).
    struct HintSpec {
        int id;
        engine::Vector2 pos;
    };

protected:
    /// A 512×512 level whose allowed region is the rectangle `region` (x0, y0, x1, y1), with the given
    /// targets and hint points (in this order in the item list) and one item on the animation layer.
    brenlow::game::GameSceneManager* MakeScene(engine::Vector4 region, const std::vector<TargetSpec>& targets,
                                               const std::vector<HintSpec>& hints = {}) {
        return MakeShapedScene({{{region.x, region.y}, {region.z, region.y}, {region.z, region.w}, {region.x, region.w}}},
                               targets, hints);
    }

    /// The same with an allowed region of any outline (world points; paths by the even-odd rule).
    brenlow::game::GameSceneManager* MakeShapedScene(const engine::PolygonCollider2D::PathList& region,
                                                     const std::vector<TargetSpec>& targets,
                                                     const std::vector<HintSpec>& hints = {}) {
        using brenlow::game::GameItem;
        using brenlow::game::ItemTypes;
        engine::GameObject* root = engine::GameObject::Create("lvl_test");
        engine::GameObject* game = engine::GameObject::Create("GameLayer", root->GetTransform());
        engine::GameObject* anim = engine::GameObject::Create("AnimationLayer", root->GetTransform());
        anim->SetActive(false);
        auto* mgr = root->AddComponent<brenlow::game::GameSceneManager>();
        mgr->GameLayerGO = game;
        mgr->AnimationLayerGO = anim;

        auto item = [&](engine::GameObject* layer, const std::string& name, ItemTypes type, engine::Vector2 pos) {
            engine::GameObject* go = engine::GameObject::Create(name, layer->GetTransform());
            go->GetTransform()->SetPosition({pos.x, pos.y, 0});
            auto* gi = go->AddComponent<GameItem>();
            gi->itemType = type;
            gi->itemName = name;
            return go;
        };
        engine::GameObject* r = item(game, "region", ItemTypes::MainCollider, {0, 0});
        r->AddComponent<engine::PolygonCollider2D>()->SetPaths(region);
        mgr->gameLayerItems.emplace_back(r);
        for (const TargetSpec& t : targets) {
            engine::GameObject* go = item(game, t.name, ItemTypes::GameCollider, t.center);
            go->AddComponent<engine::CircleCollider2D>()->radius = t.radius;
            mgr->gameLayerItems.emplace_back(go);
        }
        for (const HintSpec& h : hints) {
            engine::GameObject* go = item(game, "hint_" + std::to_string(h.id), ItemTypes::HintPoint, h.pos);
            go->GetComponent<GameItem>()->hintPointId = h.id;
            mgr->gameLayerItems.emplace_back(go);
        }
        mgr->animationLayerItems.emplace_back(item(anim, "solved", ItemTypes::Animation, {256, 256}));
        return mgr;
    }

    /// InitForGame and the one frame the set-up waits.
    void InitAndWait(brenlow::game::GameSceneManager* mgr) {
        mgr->InitForGame(cam, area);
        engine::FrameLoop::RunFrames(1);
    }

    /// Screen pixels of a world point through the game camera.
    engine::Vector2 ToScreen(engine::Vector2 world) const {
        const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    /// Presses at the first point, moves through the others one frame each (in steps of at most
    /// `step` world units) and lifts at the last.
    void Stroke(const std::vector<engine::Vector2>& world, float step = 4) {
        ASSERT_FALSE(world.empty());
        engine::Input::QueuePointer(ToScreen(world[0]), true);
        engine::FrameLoop::RunFrames(1);
        for (std::size_t i = 1; i < world.size(); ++i) {
            const engine::Vector2 a = world[i - 1], b = world[i];
            const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / step)));
            for (int k = 1; k <= n; ++k) {
                engine::Input::QueuePointer(ToScreen(a + (b - a) * (static_cast<float>(k) / n)), true);
                engine::FrameLoop::RunFrames(1);
            }
        }
        engine::Input::QueuePointer(ToScreen(world.back()), false);
        engine::FrameLoop::RunFrames(1);
    }

    /// A press and release within one frame.
    void Tap(engine::Vector2 world) {
        engine::Input::QueuePointer(ToScreen(world), true);
        engine::Input::QueuePointer(ToScreen(world), false);
        engine::FrameLoop::RunFrames(1);
    }

    /// Hands one pointer sample (a world point) straight to the event system, outside the frame loop
    /// and without engine::Input: `held` after it, and whether it pressed or released.
    void Route(engine::Vector2 world, bool held, bool pressed = false, bool released = false) {
        engine::EventSystem::Current().Process({held, pressed, released, ToScreen(world)});
    }
    /// A whole stroke through Route: pressed at the first point, moved through the others in steps of
    /// at most `step` world units, released at the last.
    void RouteStroke(const std::vector<engine::Vector2>& world, float step = 4) {
        ASSERT_FALSE(world.empty());
        Route(world[0], true, true);
        for (std::size_t i = 1; i < world.size(); ++i) {
            const engine::Vector2 a = world[i - 1], b = world[i];
            const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / step)));
            for (int k = 1; k <= n; ++k) Route(a + (b - a) * (static_cast<float>(k) / n), true);
        }
        Route(world.back(), false, false, true);
    }

    engine::Camera* cam = nullptr;
    brenlow::ui::PointerDownElement* area = nullptr;
};

}  // namespace quarrow::test
