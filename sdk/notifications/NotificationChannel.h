#pragma once

#include <string>

namespace sdk {

/// A channel notifications are posted on, as the platform's local-notification service registers it.
struct NotificationChannel {
    std::string id;           ///< the channel's identifier
    std::string name;         ///< the name the player sees in the settings
    std::string description;  ///< what the channel is for
    int importance = 3;       ///< the platform's importance (4: high)
};

}  // namespace sdk
