#pragma once

#include <map>
#include <string>

#include "engine/events/Event.h"

namespace sdk {

/// The attribution SDK as the game uses it: initialise with the developer key and the application
/// identifier, start, and in-app events with a map of text values. Main thread only; the start is
/// answered later, never inside the call.
class IAppsFlyer {
public:
    /// The values of one in-app event.
    using EventValues = std::map<std::string, std::string>;

    virtual ~IAppsFlyer() = default;
    /// The SDK's own debug logging.
    virtual void SetIsDebug(bool enabled) = 0;
    /// Initialises the SDK with the developer key (a build setting: never logged or written) and the
    /// application identifier, without a conversion-data listener.
    virtual void InitSDK(const std::string& devKey, const std::string& appId) = 0;
    /// Starts the SDK; OnStartResponseEvent tells how it went.
    virtual void StartSDK() = 0;
    /// True once the service answered the start.
    virtual bool IsStarted() const = 0;
    /// Raised once per start with true when the SDK started, false when it could not.
    virtual engine::Event<bool>& OnStartResponseEvent() = 0;
    /// One in-app event; events before the start wait for it.
    virtual void SendEvent(const std::string& name, const EventValues& values) = 0;
};

}  // namespace sdk
