#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

/// The timers of an SDK stand-in: callbacks that run from the frame loop once their time has come,
/// in the order they fall due (equal times in the order they were asked for), never inside the call
/// that asked for them; what a callback asks for waits at least for the next frame, as a callback
/// posted to the main thread would. A frame with nothing due costs one comparison.
class DueCallbacks {
public:
    /// A source of seconds.
    using TimeSource = std::function<double()>;

    /// Hooks itself into the end of every frame.
    DueCallbacks();
    /// Unhooks; callbacks still waiting never run.
    ~DueCallbacks();
    DueCallbacks(const DueCallbacks&) = delete;
    DueCallbacks& operator=(const DueCallbacks&) = delete;

    /// Runs `run` once `seconds` have passed (at the next frame for 0 or less).
    void After(double seconds, std::function<void()> run);
    /// Runs what is due (the frame hook calls this).
    void Update();
    /// Replaces the clock (null: real time since start-up).
    void SetTimeSource(TimeSource source);
    /// The clock's seconds.
    double Now() const;
    /// Callbacks waiting.
    std::size_t Waiting() const { return mPending.size(); }

private:
    struct Pending {
        double at = 0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    static void FrameHook(void* self);

    TimeSource mTimeSource;
    std::vector<Pending> mPending;
    std::vector<Pending> mDue;
    std::uint64_t mNextOrder = 0;
    double mNextDue = 0;
};

}  // namespace sdk
