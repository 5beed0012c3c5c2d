#pragma once
// The level's play scene wired as the main scene wires it, for the benchmarks that play levels without the
// whole boot: the game state initialised, the main canvas, the game camera, the drawing area, and under an
// inactive root the scene loader, the panel shifter, the hint markers' animator and a play controller wired
// to them. The caller adds what its benchmark needs under `root` and then activates it.
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/RegisterGameComponents.h"
#include "game/GamePlayController.h"
#include "game/HintPointsAnimator.h"
#include "game/SceneShifter.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoader.h"
#include "ui/PointerDownElement.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/UIScreenBuilder.h"

namespace bench {

struct PlayScene {
    brenlow::ui::MainCanvasParts canvas;
    engine::GameObject* camera = nullptr;
    engine::GameObject* root = nullptr;  // inactive until the caller activates it
    brenlow::game::HintPointsAnimator* hints = nullptr;
    brenlow::game::GamePlayController* play = nullptr;

    /// Registers the game's components and initialises the game state (the engine's modules installed
    /// and the data folders set first), then builds the scene. `cameraTag` tags the game camera.
    static PlayScene Build(const std::string& cameraTag = {}) {
        brenlow::ui::RegisterUIScreenComponents();
        brenlow::game::RegisterGameComponents();
        bool ready = false;
        brenlow::game::GlobalGameData::Init([&ready] { ready = true; });
        for (int i = 0; i < 10 && !ready; ++i) engine::FrameLoop::RunFrames(1);

        PlayScene scene;
        scene.canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        scene.camera = engine::GameObject::Create("GameCamera");
        if (!cameraTag.empty()) scene.camera->SetTag(cameraTag);
        scene.camera->GetTransform()->SetPosition({0, 0, -10});
        auto* cam = scene.camera->AddComponent<engine::Camera>();
        engine::GameObject* areaGo =
            engine::GameObject::CreateWith<engine::RectTransform>("DrawArea", scene.canvas.pictureArea);
        auto* rt = static_cast<engine::RectTransform*>(areaGo->GetTransform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        auto* area = areaGo->AddComponent<brenlow::ui::PointerDownElement>();

        scene.root = engine::GameObject::Create("Root");
        scene.root->SetActive(false);
        engine::Transform* under = scene.root->GetTransform();
        auto* loader = engine::GameObject::Create("DLCLoader", under)->AddComponent<brenlow::services::DLCLoader>();
        auto* shifter = engine::GameObject::Create("SceneShifter", under)->AddComponent<brenlow::game::SceneShifter>();
        shifter->topPanelRT = scene.canvas.topPanel;
        shifter->bottomPanelRT = scene.canvas.bottomPanel;
        scene.hints = engine::GameObject::Create("HintPointsAnimator", under)->AddComponent<brenlow::game::HintPointsAnimator>();
        scene.play = engine::GameObject::Create("GamePlayController", under)->AddComponent<brenlow::game::GamePlayController>();
        scene.play->hogCamera = cam;
        scene.play->hintBtn = scene.canvas.hintButton;
        scene.play->sceneShifter = shifter;
        scene.play->m_HintPointsAnimator = scene.hints;
        scene.play->m_InputHandler = area;
        scene.play->SetupDI(loader);
        return scene;
    }
};

}  // namespace bench
