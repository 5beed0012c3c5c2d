#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace quarrow::test {

/// Shared journal of hook calls, "object:hook".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// A behaviour that writes every hook to the journal.
class Recorder : public engine::Behaviour {
public:
    std::string label;
    int updates = 0;

protected:
    void Log(const char* hook) { Journal().push_back((label.empty() ? GetGameObject()->Name() : label) + ":" + hook); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

/// Fresh world, time and scheduler for each test.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallRoutines();
        Journal().clear();
    }
    void TearDown() override { engine::EngineModules::ResetAll(); }
};

}  // namespace quarrow::test
