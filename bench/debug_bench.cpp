// The debug tools' cost in a frame: the frame-rate counter every build carries, and in development
// builds the log file writer (a frame with one line and with a burst of 50) and the text entry taking
// a typed character. Reports time per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "debug/FPSCounterLight.h"
#include "debug/ReporterMessageReceiver.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

void Start() {
    engine::EngineModules::ResetAll();
    engine::EngineModules::InstallAll();
    engine::Log::SetConsoleEnabled(false);
}

// A frame with the frame-rate counter measuring (a measurement ends every 30th frame).
void BM_FrameWithCounter(benchmark::State& state) {
    Start();
    engine::GameObject::Create("FPSCounterLight")->AddComponent<brenlow::debug::FPSCounterLight>();
    engine::FrameLoop::RunFrames(120);
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) engine::FrameLoop::RunFrames(1);
    state.counters["allocs/frame"] = double(bench::AllocationCounter::Count() - before) / double(state.iterations());
    engine::EngineModules::ResetAll();
}
BENCHMARK(BM_FrameWithCounter);

// A frame in which the log writer appends `range(0)` lines to output.log (logging them is not timed).
void BM_LogFileFrame(benchmark::State& state) {
    Start();
    const fs::path folder = fs::temp_directory_path() / ("quarrow-bench-log-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder.string());
    engine::GameObject::Create("Reporter")->AddComponent<brenlow::debug::ReporterMessageReceiver>();
    const std::string line = "[GameSceneManager::CheckDraw] new colider founded on mouse pos: (512.5, 811.25)";
    engine::FrameLoop::RunFrames(2);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) engine::Log::Info(line);
        state.ResumeTiming();
        engine::FrameLoop::RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::EngineModules::ResetAll();
    fs::remove_all(folder);
}
BENCHMARK(BM_LogFileFrame)->Arg(1)->Arg(50);

// A frame in which the focused text entry takes one typed character (the entry is emptied untimed).
void BM_InputFieldTypedCharacter(benchmark::State& state) {
    Start();
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("InputField", canvas->GetTransform());
    go->AddComponent<engine::Image>();
    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Text", go->GetTransform());
    auto* field = go->AddComponent<engine::InputField>();
    field->textComponent = label->AddComponent<engine::Text>();
    field->characterLimit = 12;
    field->ActivateInputField();
    engine::FrameLoop::RunFrames(2);
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        state.PauseTiming();
        if (field->GetText().size() >= 10) field->SetTextWithoutNotify("");
        engine::Input::QueueText("7");
        state.ResumeTiming();
        engine::FrameLoop::RunFrames(1);
    }
    state.counters["allocs/frame"] = double(bench::AllocationCounter::Count() - before) / double(state.iterations());
    engine::EngineModules::ResetAll();
}
BENCHMARK(BM_InputFieldTypedCharacter);

}  // namespace

BENCHMARK_MAIN();
