#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/modules/EngineModules.h"
#include "engine/tween/Tweens.h"

namespace quarrow::test {

/// A bare engine object to link tweens to.
struct Target : engine::Object {};

/// A float property that counts its writes.
struct FloatProp {
    float value = 0;
    int writes = 0;
};

/// Linear tween of a FloatProp (linear so expected values are plain fractions).
inline engine::TweenRef TweenProp(FloatProp& p, float end, float duration) {
    return engine::Tweens::To([&p] { return p.value; },
                              [&p](float v) {
                                  p.value = v;
                                  ++p.writes;
                              },
                              end, duration)
        .SetEase(engine::Ease::Linear);
}

/// Empty pools and a fresh engine before and after each test.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::EngineModules::ResetAll(); }
    void TearDown() override { engine::EngineModules::ResetAll(); }
    /// Runs `frames` updates of `dt` scaled and unscaled seconds.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Tweens::Update(dt, dt);
    }
    std::vector<std::string> log;
    /// A callback that appends `name` to the log.
    std::function<void()> Note(std::string name) {
        return [this, name] { log.push_back(name); };
    }
};

}  // namespace quarrow::test
