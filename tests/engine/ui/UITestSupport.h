#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quarrow::test {

/// A fresh scene, a 540×960 screen and helpers that build canvases and images in canvas units.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        events.Reset();
    }
    void TearDown() override { engine::EngineModules::ResetAll(); }

    static engine::RectTransform* RT(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->GetTransform()); }

    /// A root overlay canvas scaled from a 1080×1920 reference (match width), so one canvas unit is
    /// half a pixel on the 540×960 screen.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->UpdateLayout();
        return canvas;
    }

    /// A plain object with a rect transform under `parent`, placed by its lower-left corner relative
    /// to the parent's lower-left corner, in canvas units.
    static engine::GameObject* MakeRect(engine::Transform* parent, const std::string& name, engine::Rect r) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
        engine::RectTransform* rt = RT(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return go;
    }

    /// An image filling `r` (canvas units) under `parent`.
    static engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Rect r) {
        return MakeRect(parent, name, r)->AddComponent<engine::Image>();
    }

    /// An image covering its whole parent.
    static engine::Image* MakeFullImage(engine::Transform* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
        RT(go)->SetAnchorMin({0, 0});
        RT(go)->SetAnchorMax({1, 1});
        RT(go)->SetSizeDelta({0, 0});
        return go->AddComponent<engine::Image>();
    }

    /// Presses and releases the pointer at screen pixels.
    void Tap(engine::Vector2 down, engine::Vector2 up) {
        events.Process({true, true, false, down});
        if (up != down) events.Process({true, false, false, up});
        events.Process({false, false, true, up});
    }
    void Tap(engine::Vector2 at) { Tap(at, at); }

    engine::EventSystem events;
};

}  // namespace quarrow::test
