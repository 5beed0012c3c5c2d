#include "engine/modules/EngineModules.h"

#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/bundles/AssetLoadRequest.h"
#include "engine/bundles/AssetLoaders.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequestManager.h"
#include "engine/physics2d/PhysicsComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Font.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

void PollWeb(void*) { WebRequestManager::Poll(); }
void PollRoutines(void*) { RoutineScheduler::RunPollPhase(); }
void StepRoutines(void*) { RoutineScheduler::RunFixedPhase(); }
void EndFrameRoutines(void*) { RoutineScheduler::RunEndOfFramePhase(); }

bool EndsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

std::vector<EngineModules::Reset>& AddedResets() {
    static std::vector<EngineModules::Reset> resets;
    return resets;
}

// Work in flight ends, so nothing it would call back finds the state half reset: routines, tasks,
// tweens and asset loads are dropped without completing, running web requests end as aborted.
void DropWork() {
    RoutineScheduler::StopAll();
    TaskScheduler::Reset();
    Tweens::Clear();
    WebRequestManager::AbortAll();
    AssetLoadRequest::DropPending();
}

}  // namespace

void EngineModules::InstallAll() {
    // Input first: the interface's event system, also in the input phase, reads this frame's state.
    Input::Install();
    UI::Install();
    FrameLoop::AddHook(FramePhase::Network, &PollWeb);
    AssetLoadRequest::Install();
    InstallRoutines();
    TaskScheduler::Install();
    Tweens::Install();
}

void EngineModules::InstallRoutines() {
    // The scheduler stands below the objects and the frame loop, so it is hooked in from here.
    FrameLoop::AddHook(FramePhase::Routines, &PollRoutines);
    FrameLoop::AddHook(FramePhase::AfterFixedStep, &StepRoutines);
    FrameLoop::AddHook(FramePhase::EndOfFrame, &EndFrameRoutines);
}

void EngineModules::RegisterAll() {
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    // Texts that name no font use the interface family of the package.
    Text::SetDefaultFont(Font::Load(Application::DataPath() + "/assets/fonts/DejaVuSans.ttf"));
    AssetLoaders::Register("sprite", [](const std::string& path, const std::string& bytes) -> std::shared_ptr<void> {
        if (EndsWith(path, ".svg")) return Sprite::FromSvg(bytes);
        return Sprite::FromPng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });
    AssetLoaders::Register("audio", [](const std::string& path, const std::string& bytes) -> std::shared_ptr<void> {
        return AudioClip::FromBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });
}

void EngineModules::ResetAll() {
    DropWork();
    // The scenes while the rest still stands: destroy hooks may save, unsubscribe or start work.
    SceneManager::Reset();
    DropWork();
    // Copied: a reset may add another (a cache first touched while resetting).
    const std::vector<Reset> resets = AddedResets();
    for (Reset reset : resets) reset();
    DropWork();

    FrameLoop::Reset();
    AudioDevice::Reset();
    Input::Reset();
    Input::SetMultiTouchEnabled(true);
    EventSystem::Current().Reset();
    Time::Reset();
    Clock::UseSystem();
    Clock::UseSystemLocalOffset();
    Screen::SetSize(540, 960);
    Screen::SetDpi(96);
    WebRequestManager::Reset();
    PlayerPrefs::Reset();
    Application::Reset();
    Log::Reset();
}

bool EngineModules::AddReset(Reset reset) {
    auto& resets = AddedResets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
    return true;
}

}  // namespace engine
