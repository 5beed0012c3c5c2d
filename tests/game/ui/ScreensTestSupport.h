#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Screen.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "localization/LocalizationManager.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "ui/BaseScreen.h"
#include "ui/UIStyle.h"

namespace quarrow::test {

/// A fresh scene, time, tweens and routines, the package's assets and an English device, for the screens.
class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);
    }
    void TearDown() override { engine::EngineModules::ResetAll(); }

    /// Runs frames of 1/60 s until `seconds` have passed.
    static void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }
    /// Runs one frame.
    static void Frame() { engine::FrameLoop::RunFrames(1); }
};

}  // namespace quarrow::test
