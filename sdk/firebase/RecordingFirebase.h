#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/firebase/IFirebase.h"

namespace sdk {

/// A test double of the remote-analytics SDK: keeps every call in order and answers the dependency
/// check when the test says (FinishCheck), on the calling thread.
class RecordingFirebase : public IFirebase {
public:
    /// One call.
    struct Call {
        std::string Kind;                           ///< "check", "set_collection", "event"
        std::string Name;                           ///< the event name
        std::vector<FirebaseParameter> Parameters;  ///< the event's parameters
        bool Flag = false;                          ///< the collection switch
    };

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        mCalls.push_back(Call{"check", {}, {}, false});
        if (done) mWaiting.push_back(std::move(done));
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { mCalls.push_back(Call{"set_collection", {}, {}, enabled}); }
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {}) override {
        mCalls.push_back(Call{"event", name, parameters, false});
    }

    /// Answers every waiting check with `status`.
    void FinishCheck(DependencyStatus status) {
        std::vector<std::function<void(DependencyStatus)>> waiting;
        waiting.swap(mWaiting);
        for (const auto& done : waiting) done(status);
    }
    /// Checks waiting for an answer.
    std::size_t Waiting() const { return mWaiting.size(); }
    /// Every call so far.
    const std::vector<Call>& Calls() const { return mCalls; }
    /// The events logged, in order.
    std::vector<Call> Events() const {
        std::vector<Call> out;
        for (const Call& c : mCalls)
            if (c.Kind == "event") out.push_back(c);
        return out;
    }
    /// How many calls of `kind`.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Call& c : mCalls) n += c.Kind == kind ? 1 : 0;
        return n;
    }
    /// Forgets the calls.
    void Clear() { mCalls.clear(); }

private:
    std::vector<Call> mCalls;
    std::vector<std::function<void(DependencyStatus)>> mWaiting;
};

}  // namespace sdk
