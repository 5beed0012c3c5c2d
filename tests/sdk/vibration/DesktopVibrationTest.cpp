#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/modules/EngineModules.h"
#include "sdk/settings/SdkSettings.h"
#include "sdk/vibration/DesktopVibration.h"
#include "sdk/vibration/RecordingVibration.h"
#include "sdk/vibration/Vibration.h"

namespace {

using sdk::DesktopVibration;

class DesktopVibrationTest : public ::testing::Test {
protected:
    // The folder is removed before it is made because process ids come round again, and a leftover
    // outbox would upset the line counts below.
    void SetUp() override {
        engine::EngineModules::ResetAll();
        mDir = std::filesystem::temp_directory_path() / ("quarrow_vibration_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override {
        engine::EngineModules::ResetAll();
        std::filesystem::remove_all(mDir);
    }
    std::string Outbox() const { return (mDir / "vibration_outbox.jsonl").string(); }
    std::vector<engine::OrderedJson> OutboxLines() const {
        std::ifstream in(Outbox());
        std::vector<engine::OrderedJson> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(*engine::JsonRecord::Parse(line));
        return lines;
    }
    std::filesystem::path mDir;
};

TEST_F(DesktopVibrationTest, SettingsSectionIsReadStrictly) {
    struct Case {
        const char* json;
        bool ok;
        bool available;
        const char* errorPart;
    };
    // In refused rows the available column is not read, and errorPart is searched for within the
    // message. A valid "available" does not rescue a section that also has an unknown member.
    const Case cases[] = {
        {R"({})", true, true, ""},
        {R"({"available": false})", true, false, ""},
        {R"({"available": true})", true, true, ""},
        {R"({"available": "no"})", false, false, "vibration.available: expected"},
        {R"({"available": true, "strength": 3})", false, false, "vibration: unknown member \"strength\""},
        {R"([true])", false, false, "vibration: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        const auto settings = sdk::VibrationSettings::Read(*engine::JsonRecord::Parse(c.json), error);
        // This has to stop the test on a mismatch, because the branch below dereferences settings
        // on the strength of c.ok.
        ASSERT_EQ(settings.has_value(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(settings->available, c.available);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
    }
}

// A call is a no-op on the desktop, but it reaches the outbox and the observer as a phone's would.
TEST_F(DesktopVibrationTest, EveryCallIsRecordedInTheOutboxAndSeenByTheObserver) {
    std::vector<std::string> seen;
    // The parameters are kept as JSON text, so the comparison below also fixes their order: ms
    // before felt.
    DesktopVibration::SetObserver([&](const std::string& call, const engine::ParamMap& params) {
        seen.push_back(call + " " + params.ToJson());
    });
    for (const bool available : {true, false}) {
        // Both records start empty in each round, so the two entries expected below belong to that
        // round alone.
        std::filesystem::remove(Outbox());
        seen.clear();
        DesktopVibration vibration(sdk::VibrationSettings{.available = available}, Outbox());
        // Asking is itself a recorded call and accounts for the "has_vibrator" entry.
        EXPECT_EQ(vibration.HasVibrator(), available);
        vibration.Vibrate(40);
        vibration.Vibrate(0);   // nothing to feel: no call reaches the platform
        vibration.Vibrate(-5);
        // Without a vibrator the 40 ms call is still recorded, with felt set to false.
        const std::string felt = available ? "true" : "false";
        EXPECT_EQ(seen, (std::vector<std::string>{"has_vibrator {\"available\":" + felt + "}",
                                                  "vibrate {\"ms\":40,\"felt\":" + felt + "}"}));
        const auto lines = OutboxLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["call"], "has_vibrator");
        EXPECT_EQ(lines[1]["call"], "vibrate");
        EXPECT_EQ(lines[1]["params"]["ms"], 40);
        EXPECT_TRUE(lines[1]["time"].is_string());
    }
}

// The --sdk file's "vibration" section reaches a stand-in made without settings of its own.
TEST_F(DesktopVibrationTest, TheSdkSettingsFileSetsWhetherTheDeviceCanVibrate) {
    std::string error;
    ASSERT_TRUE(sdk::SdkSettings::Apply(R"({"vibration": {"available": false}})", error)) << error;
    // With nullopt the settings are looked up when asked and not fixed at construction: this same
    // object answers false now and true after the reset at the end.
    DesktopVibration vibration(std::nullopt, Outbox());
    EXPECT_FALSE(vibration.HasVibrator());
    EXPECT_FALSE(sdk::SdkSettings::Apply(R"({"vibration": {"available": 1}})", error));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(vibration.HasVibrator()) << "a refused file changes nothing";
    sdk::SdkSettings::ResetAll();
    EXPECT_TRUE(vibration.HasVibrator());
}

TEST_F(DesktopVibrationTest, TheServiceInUseCanBeReplacedByADouble) {
    // The pointer form of dynamic_cast gives null for another type, so the concrete class is
    // tested without an exception.
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&sdk::Vibration::Current()), nullptr) << "the desktop stand-in by default";
    // The test keeps its own shared pointer so that it can read the counters after the calls have
    // gone through Current().
    auto recording = std::make_shared<sdk::RecordingVibration>();
    recording->Available = false;
    sdk::Vibration::Set(recording);
    EXPECT_FALSE(sdk::Vibration::Current().HasVibrator());
    // The double records the 25 ms although it was told that no vibrator is available.
    sdk::Vibration::Current().Vibrate(25);
    EXPECT_EQ(recording->HasVibratorCalls, 1);
    EXPECT_EQ(recording->Vibrations, std::vector<std::int64_t>{25});
    // Null does not leave the service empty: the next Current() returns the desktop one again.
    sdk::Vibration::Set(nullptr);
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&sdk::Vibration::Current()), nullptr);
}

}  // namespace
