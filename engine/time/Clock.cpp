/*
 * Supplies the current time in ticks, either from the system clock or from a stored tick count
 * that moves only on request. One process-wide state holds the mode, the simulated time and an
 * optional fixed local offset. Readers use its atomics without a lock, while switching modes and
 * moving the simulated time go through advanceMutex. Local time is the UTC time plus the offset
 * found for that same moment.
 */
#include "engine/time/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/time/DateTime.h"

namespace engine {

namespace {

constexpr int kMaxOffsetMinutes = 24 * 60 - 1;

struct ClockState {
    std::atomic<bool> simulated{false};
    std::atomic<std::int64_t> simTicks{0};
    std::mutex advanceMutex;  // serialises moves so the carried fraction stays with its ticks
    double carry = 0;         // fraction of a tick not yet applied, in [-0.5, 0.5]
    std::atomic<bool> offsetFixed{false};
    std::atomic<int> offsetMinutes{0};
};

// Built on first use, so the clock also works when called during static initialisation.
ClockState& State() {
    static ClockState state;
    return state;
}

std::int64_t ClampTicks(std::int64_t t) {
    return t < DateTime::MinTicks ? DateTime::MinTicks : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t);
}

// Moves the simulated clock; caller holds advanceMutex.
void MoveLocked(ClockState& s, std::int64_t ticks) {
    std::int64_t next;
    // A sum that does not fit 64 bits goes to the end of the calendar it was heading for; other
    // sums are clamped below.
    if (__builtin_add_overflow(s.simTicks.load(), ticks, &next))
        next = ticks > 0 ? DateTime::MaxTicks : DateTime::MinTicks;
    s.simTicks.store(ClampTicks(next));
}

}  // namespace

std::int64_t Clock::SystemUtcTicks() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Floor division keeps moments before 1970 on the right tick.
    std::int64_t hundreds = ns / 100;
    // Division truncates toward zero: -150 ns gives -1 with remainder -50, and the floor is -2.
    if (ns % 100 < 0) --hundreds;
    return ClampTicks(DateTime::UnixEpochTicks + hundreds);
}

std::int64_t Clock::UtcNowTicks() {
    ClockState& s = State();
    return s.simulated.load() ? s.simTicks.load() : SystemUtcTicks();
}

std::int64_t Clock::LocalNowTicks() {
    // Read once, so the offset belongs to the very moment it is added to.
    const std::int64_t utc = UtcNowTicks();
    return ClampTicks(utc + static_cast<std::int64_t>(LocalOffsetMinutesAt(utc)) * TimeSpan::TicksPerMinute);
}

int Clock::LocalOffsetMinutes() { return LocalOffsetMinutesAt(UtcNowTicks()); }

int Clock::LocalOffsetMinutesAt(std::int64_t utcTicks) {
    ClockState& s = State();
    if (s.offsetFixed.load()) return s.offsetMinutes.load();
    std::int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Floors as well, so half a second before the epoch is second -1, not 0.
    if ((utcTicks - DateTime::UnixEpochTicks) % TimeSpan::TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

void Clock::SetLocalOffsetMinutes(int minutes) {
    ClockState& s = State();
    if (minutes > kMaxOffsetMinutes) minutes = kMaxOffsetMinutes;
    if (minutes < -kMaxOffsetMinutes) minutes = -kMaxOffsetMinutes;
    s.offsetMinutes.store(minutes);
    // Set after the minutes, so a reader that sees the flag also sees the new offset.
    s.offsetFixed.store(true);
}

void Clock::UseSystemLocalOffset() { State().offsetFixed.store(false); }

void Clock::UseSimulated(std::int64_t startTicks) {
    ClockState& s = State();
    std::lock_guard lock(s.advanceMutex);
    s.simTicks.store(ClampTicks(startTicks));
    s.carry = 0;
    // Raised last, so a reader that finds the clock simulated gets the start time and not an older
    // value.
    s.simulated.store(true);
}

bool Clock::IsSimulated() { return State().simulated.load(); }

bool Clock::Advance(std::int64_t ticks) {
    ClockState& s = State();
    std::lock_guard lock(s.advanceMutex);
    if (!s.simulated.load()) return false;
    MoveLocked(s, ticks);
    return true;
}

bool Clock::AdvanceSeconds(double seconds) {
    ClockState& s = State();
    std::lock_guard lock(s.advanceMutex);
    if (!s.simulated.load()) return false;
    // NaN would reach the integer cast below and spoil the carry; the clock stays put, yet the
    // call counts as accepted.
    if (std::isnan(seconds)) return true;
    // Two steps of 0.4 tick: the first rounds to 0 and carries 0.4, the second makes 0.8, moves
    // one tick and carries -0.2.
    const double exact = seconds * static_cast<double>(TimeSpan::TicksPerSecond) + s.carry;
    const double whole = std::nearbyint(exact);
    // Casting a double outside the 64-bit range is undefined, so such values, infinities included,
    // take the clock to the end of its range.
    if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) {
        MoveLocked(s, whole > 0 ? DateTime::MaxTicks : -DateTime::MaxTicks);
        s.carry = 0;
        return true;
    }
    s.carry = exact - whole;
    MoveLocked(s, static_cast<std::int64_t>(whole));
    return true;
}

void Clock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.advanceMutex);
    s.simulated.store(false);
    s.carry = 0;
}

}  // namespace engine
