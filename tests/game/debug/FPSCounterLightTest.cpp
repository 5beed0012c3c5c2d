/*
 * Checks a frame rate counter in two ways: by running simulated frames through the engine, and by
 * handing rates straight to it. The fixture installs fresh engine modules and gathers log
 * messages, from which the session lines are picked by their prefix. A test has to create the
 * counter itself, and its static session rate is 0 while there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/FPSCounterLight.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"

namespace {

using brenlow::debug::FPSCounterLight;

class FPSCounterLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        // The callback writes into this fixture, so it is removed in the tear-down before the
        // modules are reset.
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        engine::EngineModules::ResetAll();
    }
    FPSCounterLight* Make() { return engine::GameObject::Create("FPSCounterLight")->AddComponent<FPSCounterLight>(); }
    std::vector<std::string> SessionLines() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the start alone, so a line that merely
        // contains the prefix further on is left out.
        for (const std::string& l : lines)
            if (l.rfind("[Session FPS] ", 0) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> lines;
    std::uint64_t mListener = 0;
};

// Frames of 1/60 s measure 60 per half second; the session average starts again when focus returns
// and is 0 until the first measurement after it; each focus loss logs it.
TEST_F(FPSCounterLightTest, SixtyFramesASecondAndTheSessionStartsAgainWithFocus) {
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0) << "no counter, no rate";
    FPSCounterLight* counter = Make();
    EXPECT_EQ(FPSCounterLight::instance, counter);
    // 27 frames, three short of the half second that a measurement needs.
    engine::FrameLoop::RunSeconds(0.45);
    EXPECT_EQ(counter->SessionMeasurements(), 0);
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0);
    // Together with the 0.45 s before, 627 frames have run: 20 full half seconds of 30 frames and
    // 27 frames over.
    engine::FrameLoop::RunSeconds(10);
    EXPECT_EQ(counter->SessionMeasurements(), 20);
    EXPECT_NEAR(counter->FpsCount(), 60.0f, 0.01f);
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 60);
    EXPECT_EQ(counter->AverageFPS(), 0) << "the bounded average is kept only when asked for";

    engine::World::SendApplicationFocus(false);
    EXPECT_EQ(SessionLines(), std::vector<std::string>{"[Session FPS] 60"});
    engine::World::SendApplicationFocus(true);
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0) << "a regained focus starts a new session";
    EXPECT_EQ(counter->SessionMeasurements(), 0);
    // 33 frames hold one full half second, so the new session has exactly one measurement.
    engine::FrameLoop::RunSeconds(0.55);
    EXPECT_EQ(counter->SessionMeasurements(), 1);
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 60);

    engine::Destroy(counter->GetGameObject());
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(FPSCounterLight::instance, nullptr);
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0);
}

// Rounding halves to even, the integer average rounding down, the bounded average's 500 and the
// session sum's ceiling.
TEST_F(FPSCounterLightTest, MeasurementsRoundToEvenAndTheSumsStayBounded) {
    FPSCounterLight* counter = Make();
    // Has to be set before the rates arrive, since the bounded average stays 0 without it.
    counter->needCountAverage = true;
    for (double rate : {59.5, 60.5, 61.4}) counter->AddMeasurement(rate);  // 60, 60, 61
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 60) << "181 / 3 rounds down";
    EXPECT_EQ(counter->AverageFPS(), 60);
    // The last rate is kept as it came; the rounding to 61 applies to the averages.
    EXPECT_FLOAT_EQ(counter->FpsCount(), 61.4f);

    // With three measurements in, 497 of these fill the bounded average: (181 + 14910) / 500 is
    // 30.18, which gives 30. The session takes all 600.
    for (int i = 0; i < 600; ++i) counter->AddMeasurement(30);
    EXPECT_EQ(counter->AverageFPS(), (181 + 497 * 30) / 500) << "the bounded average stops at 500 measurements";
    EXPECT_EQ(counter->SessionMeasurements(), 603) << "the session has no count limit";

    // A negative and a huge rate still count as one measurement each, which takes 603 to 605.
    counter->AddMeasurement(-5);
    counter->AddMeasurement(1e300);
    EXPECT_EQ(counter->SessionMeasurements(), 605);
    // Past the ceiling no measurement is taken and nothing overflows.
    for (int i = 0; i < 300000; ++i) counter->AddMeasurement(1e9);
    // Fewer than 605 + 300000, so the sum reached its ceiling on the way. From there even a small
    // rate is turned away and the count stands still.
    const int count = counter->SessionMeasurements();
    EXPECT_LT(count, 300605);
    counter->AddMeasurement(60);
    EXPECT_EQ(counter->SessionMeasurements(), count);
    // A sum that had overflowed could give a negative average.
    EXPECT_GT(FPSCounterLight::SessionFPS(), 0);
}

}  // namespace
