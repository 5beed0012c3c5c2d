#pragma once

#include <string>
#include <vector>

#include "engine/events/EventSource.h"
#include "sdk/appsflyer/IAppsFlyer.h"

namespace sdk {

/// A test double of the attribution SDK: keeps every call in order and answers the start when the
/// test says (FireStartResponse), on the calling thread.
class RecordingAppsFlyer : public IAppsFlyer {
public:
    /// One call.
    struct Call {
        std::string Kind;    ///< "set_debug", "init", "start", "event"
        std::string Name;    ///< the event name
        EventValues Values;  ///< the event's values
        bool Flag = false;   ///< the debug switch
        std::string DevKey;  ///< the key handed to init (the double keeps it so a test can check it)
        std::string AppId;   ///< the identifier handed to init
    };

    void SetIsDebug(bool enabled) override { mCalls.push_back(Call{"set_debug", {}, {}, enabled, {}, {}}); }
    void InitSDK(const std::string& devKey, const std::string& appId) override {
        mCalls.push_back(Call{"init", {}, {}, false, devKey, appId});
    }
    void StartSDK() override { mCalls.push_back(Call{"start", {}, {}, false, {}, {}}); }
    bool IsStarted() const override { return mStarted; }
    engine::Event<bool>& OnStartResponseEvent() override { return mOnStartResponse; }
    void SendEvent(const std::string& name, const EventValues& values) override {
        mCalls.push_back(Call{"event", name, values, false, {}, {}});
    }

    /// Answers the start.
    void FireStartResponse(bool ok) {
        mStarted = ok;
        mOnStartResponse.Invoke(ok);
    }
    /// Every call so far.
    const std::vector<Call>& Calls() const { return mCalls; }
    /// The names of the events sent, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const Call& c : mCalls)
            if (c.Kind == "event") names.push_back(c.Name);
        return names;
    }
    /// How many calls of `kind`.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Call& c : mCalls) n += c.Kind == kind ? 1 : 0;
        return n;
    }

private:
    std::vector<Call> mCalls;
    bool mStarted = false;
    engine::EventSource<bool> mOnStartResponse;
};

}  // namespace sdk
