/*
 * Tests the process-wide clock in its two modes: the system mode, which follows the real time and
 * refuses to be moved, and the simulated mode, which changes just when told to. Times are counts
 * of 100 ns ticks, and the local time is the UTC count plus an offset in minutes. Mode and offset
 * are static state shared by the tests, so the fixture restores both after each one.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "engine/time/DateTime.h"

namespace engine {
namespace {

constexpr std::int64_t kStart = 639336168000000000;  // 2026-12-23T10:00:00Z

class ClockTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so a simulated time or a changed offset
    // can't leak into the next test.
    void TearDown() override {
        Clock::UseSystem();
        Clock::UseSystemLocalOffset();
    }
};

TEST_F(ClockTest, SystemModeReadsTheSystemClock) {
    Clock::UseSystem();
    using namespace std::chrono;
    // The reading is bracketed by two system clock reads, since its exact value can't be known
    // beforehand.
    const auto before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t ticks = Clock::UtcNowTicks();
    const auto after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(ticks, DateTime::UnixEpochTicks + before * 10);
    // A microsecond is 10 ticks, and after is cut down to whole microseconds, so the tick count
    // may be up to 9 higher.
    EXPECT_LE(ticks, DateTime::UnixEpochTicks + after * 10 + 9);
    EXPECT_FALSE(Clock::IsSimulated());
    // Moving is refused in system mode, and the false result is how a caller learns of it.
    EXPECT_FALSE(Clock::Advance(TimeSpan::TicksPerHour));
    EXPECT_FALSE(Clock::AdvanceSeconds(1));
}

TEST_F(ClockTest, SimulatedTimeStandsStillUntilMoved) {
    Clock::UseSimulated(kStart);
    EXPECT_TRUE(Clock::IsSimulated());
    EXPECT_EQ(Clock::UtcNowTicks(), kStart);
    EXPECT_EQ(Clock::UtcNowTicks(), kStart);

    struct Step {
        bool seconds;  // AdvanceSeconds or Advance
        double amount;
        std::int64_t expected;
    };
    // The steps build on each other: 30 minutes, then one day, then seven days, then one minute
    // back, which leaves 8 days and 29 minutes. The tick amounts are far below 2^53, so holding
    // them as double loses nothing.
    const Step steps[] = {
        {false, static_cast<double>(30 * TimeSpan::TicksPerMinute), kStart + 30 * TimeSpan::TicksPerMinute},
        {true, 24 * 3600.0, kStart + 30 * TimeSpan::TicksPerMinute + TimeSpan::TicksPerDay},
        {true, 7 * 86400.0, kStart + 30 * TimeSpan::TicksPerMinute + 8 * TimeSpan::TicksPerDay},
        {false, static_cast<double>(-TimeSpan::TicksPerMinute), kStart + 29 * TimeSpan::TicksPerMinute + 8 * TimeSpan::TicksPerDay},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.seconds ? Clock::AdvanceSeconds(s.amount) : Clock::Advance(static_cast<std::int64_t>(s.amount)));
        EXPECT_EQ(Clock::UtcNowTicks(), s.expected);
    }
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsSimulated());
    EXPECT_GT(Clock::UtcNowTicks(), kStart - 365 * TimeSpan::TicksPerDay);  // a real clock, not the simulated one
}

// Rounding each frame by itself would give 600 * 166667 = 100000200 ticks, 200 more than ten
// seconds.
TEST_F(ClockTest, FrameStepsAddUpExactly) {
    Clock::UseSimulated(kStart);
    // 1/60 s is 166666.67 ticks; the carried fraction makes 60 frames exactly one second.
    for (int i = 0; i < 600; ++i) Clock::AdvanceSeconds(1.0 / 60.0);
    EXPECT_EQ(Clock::UtcNowTicks(), kStart + 10 * TimeSpan::TicksPerSecond);
    // A new start drops the carried fraction.
    Clock::AdvanceSeconds(0.4e-7);
    // Each 0.4e-7 s step is 0.4 of a tick. Had the first one been carried over the restart, the
    // two would add up to 0.8 of a tick instead of starting again from nothing.
    Clock::UseSimulated(kStart);
    Clock::AdvanceSeconds(0.4e-7);
    EXPECT_EQ(Clock::UtcNowTicks(), kStart);
}

// Out-of-range starts and moves end at the nearest edge instead of failing or wrapping.
TEST_F(ClockTest, SimulatedClockStaysInTheCalendarRange) {
    Clock::UseSimulated(-100);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime::MinTicks);
    Clock::Advance(-1);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime::MinTicks);
    Clock::UseSimulated(DateTime::MaxTicks - 5);
    // The plain sum would not fit in 64 bits, so the limit has to be applied without computing it
    // first.
    Clock::Advance(INT64_MAX);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime::MaxTicks);
    // As ticks this is far outside the integer range, so it has to be limited before it is
    // converted.
    Clock::AdvanceSeconds(1e300);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime::MaxTicks);
    Clock::AdvanceSeconds(-1e300);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime::MinTicks);
}

TEST_F(ClockTest, LocalTimeIsUtcPlusTheOffset) {
    Clock::UseSimulated(kStart);
    // Covers both signs, an offset that isn't a whole hour, and 1439 minutes, the largest one kept
    // unchanged.
    const int offsets[] = {0, 60, -300, 330, 24 * 60 - 1};
    for (int minutes : offsets) {
        Clock::SetLocalOffsetMinutes(minutes);
        EXPECT_EQ(Clock::LocalOffsetMinutes(), minutes);
        EXPECT_EQ(Clock::LocalNowTicks(), kStart + minutes * TimeSpan::TicksPerMinute);
    }
    // A larger offset is cut to 1439 minutes, one short of a full day.
    Clock::SetLocalOffsetMinutes(100000);
    EXPECT_EQ(Clock::LocalOffsetMinutes(), 24 * 60 - 1);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow().Ticks(), kStart);
}

TEST_F(ClockTest, DefaultOffsetIsTheProcessTimeZone) {
    Clock::UseSimulated(kStart);
    Clock::UseSystemLocalOffset();
    // Turns ticks since year 1 into Unix seconds: the difference to the epoch divided by ticks per
    // second is 1798020000.
    const std::time_t t = static_cast<std::time_t>((kStart - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    // The zone is looked up for the simulated moment, because daylight saving can make the offset
    // depend on the date. tm_gmtoff is in seconds east of UTC, hence the division by 60.
    EXPECT_EQ(Clock::LocalOffsetMinutes(), local.tm_gmtoff / 60);
}

}  // namespace
}  // namespace engine
