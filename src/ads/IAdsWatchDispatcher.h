#pragma once

#include "engine/events/Event.h"

namespace brenlow::ads {

/// Tells its listeners that an ad was watched.
class IAdsWatchDispatcher {
public:
    virtual ~IAdsWatchDispatcher() = default;
    /// Raised after an ad was watched.
    virtual engine::Event<>& OnAdWatchEvent() = 0;
};

}  // namespace brenlow::ads
