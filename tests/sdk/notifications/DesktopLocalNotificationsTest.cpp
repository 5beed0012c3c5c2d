/*
 * Drives the desktop notification service against a simulated clock and a temporary folder, and
 * checks what it returns, what reaches its listener and what it writes to its outbox. A typical
 * test registers a channel, sends notifications with local fire times, advances the clock and then
 * runs one frame before it looks at the results. The outbox path is what one service instance
 * shares with the next, and the observer keeps a second list of the same calls to compare with the
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/json/JsonRecord.h"
#include "engine/modules/EngineModules.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "sdk/notifications/DesktopLocalNotifications.h"
#include "sdk/notifications/NotificationsSettings.h"

namespace {

using sdk::DesktopLocalNotifications;
using sdk::LocalNotification;
using sdk::NotificationsSettings;

constexpr std::int64_t kStart = 639000000000000000LL;  // a day in 2025, UTC
// Clock values are ticks, 10,000,000 to the second, so a minute is 600,000,000 of them.
constexpr std::int64_t kMinute = 60LL * 10'000'000LL;

class DesktopLocalNotificationsTest : public ::testing::Test {
protected:
    // The reset comes before the install, so a test starts from newly installed modules. A
    // simulated clock and a zone fixed at two hours ahead of UTC give the same fire times on every
    // machine, and the process id in the folder name keeps test processes that run side by side
    // apart.
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Clock::UseSimulated(kStart);
        engine::Clock::SetLocalOffsetMinutes(120);
        mDir = std::filesystem::temp_directory_path() / ("quarrow_notifications_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        // Only the call names are kept here; parameters are checked from the outbox lines.
        DesktopLocalNotifications::SetObserver([this](const std::string& call, const engine::ParamMap&) { observed.push_back(call); });
    }
    void TearDown() override {
        engine::EngineModules::ResetAll();
        engine::Clock::UseSystemLocalOffset();
        std::filesystem::remove_all(mDir);
    }
    std::string Outbox() const { return (mDir / "notifications_outbox.jsonl").string(); }
    // Reads the outbox afresh, one JSON record per line in file order. A file that does not exist
    // yet gives an empty list. The parse result is dereferenced directly, so a line has to be
    // valid JSON.
    std::vector<engine::OrderedJson> OutboxLines() const {
        std::ifstream in(Outbox());
        std::vector<engine::OrderedJson> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(*engine::JsonRecord::Parse(line));
        return lines;
    }
    // A notification on "ch" firing `minutes` after the start, on the local clock.
    static LocalNotification At(int minutes, const std::string& id) {
        LocalNotification n;
        n.channel = "ch";
        n.title = "T " + id;
        n.text = "B " + id;
        n.intentData = id;
        // The clock is read at the call, so the minutes count from the simulated time at that
        // moment; the tests here build their notifications before they advance it.
        n.fireTime = engine::DateTime(engine::Clock::LocalNowTicks() + minutes * kMinute, engine::DateTimeKind::Local);
        return n;
    }
    std::filesystem::path mDir;
    std::vector<std::string> observed;
};

TEST_F(DesktopLocalNotificationsTest, SettingsSectionIsReadStrictly) {
    // The permission column matters only where ok is true. The number 1 does not pass for a
    // boolean, and the unknown member "sound" refuses the section although its permission value is
    // valid.
    struct Case {
        const char* json;
        bool ok;
        bool permission;
    } cases[] = {{"{}", true, true}, {R"({"permission": false})", true, false}, {R"({"permission": 1})", false, true},
                 {R"({"permission": true, "sound": 1})", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        const auto s = NotificationsSettings::Read(*engine::JsonRecord::Parse(c.json), error);
        ASSERT_EQ(s.has_value(), c.ok) << error;
        if (s) {
            EXPECT_EQ(s->permission, c.permission);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST_F(DesktopLocalNotificationsTest, PostsOnARegisteredChannelAndFiresInTheOrderTheClockPassesThem) {
    DesktopLocalNotifications service({}, Outbox());
    std::vector<std::string> received;
    auto connection = service.OnNotificationReceivedEvent().Connect(&received, [&](const LocalNotification& n) { received.push_back(n.intentData); });
    // A send without its channel returns 0 yet still leaves a record, which is why the expected
    // call list below begins with "send".
    EXPECT_EQ(service.Send(At(5, "early")), 0) << "no channel yet";
    ASSERT_TRUE(service.RegisterChannel({"ch", "Channel", "Generic", 4}));
    EXPECT_GT(service.Send(At(30, "late")), 0);
    EXPECT_GT(service.Send(At(10, "soon")), 0);
    EXPECT_EQ(service.PendingCount(), 2u);
    EXPECT_TRUE(service.IsDurable());

    // Nine minutes in, the nearer notification at ten is not due yet.
    engine::Clock::Advance(9 * kMinute);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(received.empty());
    // Both due within one frame: shown in fire-time order.
    engine::Clock::Advance(25 * kMinute);
    // The clock now stands at 9 + 25 = 34 minutes, past both 10 and 30. "late" was sent first, so
    // the expected order cannot come from the order of sending.
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(received, (std::vector<std::string>{"soon", "late"}));
    EXPECT_EQ(service.PendingCount(), 0u);
    EXPECT_EQ(service.ShownCount(), 2u);

    const auto lines = OutboxLines();
    std::vector<std::string> calls;
    for (const auto& l : lines) calls.push_back(l["call"].get<std::string>());
    EXPECT_EQ(calls, (std::vector<std::string>{"send", "register_channel", "send", "send", "fired", "fired"}));
    EXPECT_EQ(observed, calls);
    // The local and UTC fire times differ by the device's offset (the local one carries no zone).
    const auto& sent = lines[2]["params"];
    // Index 2 is the "late" send, after the refused one and the channel registration.
    EXPECT_EQ(sent["fire_local"].get<std::string>().find('Z'), std::string::npos);
    // The added "Z" makes the parser take the local wall time as UTC, so subtracting the real UTC
    // time leaves the bare offset: 120 minutes, or 72,000,000,000 ticks.
    EXPECT_EQ(engine::DateTime::ParseIso8601(sent["fire_local"].get<std::string>() + "Z")->Ticks() -
                  engine::DateTime::ParseIso8601(sent["fire_utc"].get<std::string>())->Ticks(),
              120 * kMinute);
    EXPECT_EQ(sent["title"], "T late");
    EXPECT_EQ(sent["body"], "B late");
    EXPECT_EQ(sent["accepted"], true);
    EXPECT_EQ(lines[0]["params"]["accepted"], false);
}

TEST_F(DesktopLocalNotificationsTest, PendingNotificationsOutliveTheProcessUntilCancelled) {
    {
        // The scope ends this service with both notifications still pending; the next one gets the
        // same outbox path.
        DesktopLocalNotifications first({}, Outbox());
        ASSERT_TRUE(first.RegisterChannel({"ch", "Channel", "Generic", 4}));
        first.Send(At(60, "kept"));
        first.Send(At(90, "also"));
    }
    {
        DesktopLocalNotifications second({}, Outbox());
        EXPECT_EQ(second.PendingCount(), 2u) << "a phone keeps what the game posted";
        std::vector<std::string> received;
        auto connection = second.OnNotificationReceivedEvent().Connect(&received, [&](const LocalNotification& n) { received.push_back(n.intentData); });
        // At 61 minutes "kept" (60) is due and "also" (90) is not, which leaves one for CancelAll
        // to remove.
        engine::Clock::Advance(61 * kMinute);
        engine::FrameLoop::RunFrames(1);
        EXPECT_EQ(received, std::vector<std::string>{"kept"});
        second.CancelAll();
        EXPECT_EQ(second.PendingCount(), 0u);
    }
    // One notification has fired and one was cancelled, so a third instance shows that both
    // removals were stored and not just applied in memory.
    DesktopLocalNotifications third({}, Outbox());
    EXPECT_EQ(third.PendingCount(), 0u) << "cancelled and fired notifications are gone for good";
}

TEST_F(DesktopLocalNotificationsTest, WithoutPermissionNothingIsRegisteredOrPosted) {
    NotificationsSettings refused;
    refused.permission = false;
    DesktopLocalNotifications service(refused, Outbox());
    EXPECT_FALSE(service.RegisterChannel({"ch", "Channel", "Generic", 4}));
    EXPECT_EQ(service.Send(At(30, "x")), 0);
    EXPECT_EQ(service.PendingCount(), 0u);
    const auto lines = OutboxLines();
    // Both refused calls are recorded, the registration first. The count is asserted before the
    // list is indexed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["granted"], false);
}

}  // namespace
