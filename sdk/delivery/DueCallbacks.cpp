/*
 * Keeps timed callbacks in mPending and runs them from the end-of-frame hook. After stores an
 * absolute due time and a rising order number; Update moves the due entries out, sorts them and
 * runs them. mNextDue holds the earliest due time, which lets Update return early on idle frames.
 */
#include "sdk/delivery/DueCallbacks.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace sdk {

DueCallbacks::DueCallbacks() {
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, &DueCallbacks::FrameHook, this);
}

DueCallbacks::~DueCallbacks() {
    engine::FrameLoop::RemoveHook(engine::FramePhase::EndOfFrame, &DueCallbacks::FrameHook, this);
}

void DueCallbacks::FrameHook(void* self) { static_cast<DueCallbacks*>(self)->Update(); }

// Entries already waiting keep the due times computed from the former clock.
void DueCallbacks::SetTimeSource(TimeSource source) { mTimeSource = std::move(source); }

double DueCallbacks::Now() const { return mTimeSource ? mTimeSource() : engine::Time::RealtimeSinceStartup(); }

void DueCallbacks::After(double seconds, std::function<void()> run) {
    if (!run) return;
    // A negative or NaN delay fails the comparison and counts as zero.
    const double at = Now() + (seconds > 0 ? seconds : 0.0);
    if (mPending.empty() || at < mNextDue) mNextDue = at;
    mPending.push_back(Pending{at, mNextOrder++, std::move(run)});
}

void DueCallbacks::Update() {
    if (mPending.empty()) return;
    const double now = Now();
    if (now < mNextDue) return;
    // Only what was asked for before this frame's run: a callback's own requests wait for the next frame.
    const std::uint64_t cutoff = mNextOrder;
    std::size_t kept = 0;
    // Compacts in place. At now = 2, entries due at 1.5, 3 and 1 leave only 3 in mPending, and the
    // sort then runs 1 before 1.5.
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        if (mPending[i].at <= now && mPending[i].order < cutoff) {
            mDue.push_back(std::move(mPending[i]));
        } else {
            if (kept != i) mPending[kept] = std::move(mPending[i]);
            ++kept;
        }
    }
    mPending.resize(kept);
    std::sort(mDue.begin(), mDue.end(),
              [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    // A callback may call Update again; that fills mDue, not the vector being walked here.
    std::vector<Pending> running;
    running.swap(mDue);
    for (Pending& p : running) {
        try {
            p.run();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[DueCallbacks] a stand-in's callback failed: ") + e.what());
        }
    }
    running.clear();
    if (mDue.empty()) mDue.swap(running);  // keeps the buffer for the next frame
    // Recomputed after the callbacks so that their own requests count too.
    mNextDue = std::numeric_limits<double>::infinity();
    for (const Pending& p : mPending) mNextDue = std::min(mNextDue, p.at);
}

}  // namespace sdk
