#pragma once

#include <string>

#include "engine/time/DateTime.h"

namespace sdk {

/// One notification handed to the platform's local-notification service.
struct LocalNotification {
    std::string channel;     ///< the registered channel it is posted on
    std::string title;       ///< shown in bold
    std::string text;        ///< the body
    std::string smallIcon;   ///< icon resource name for the status bar
    std::string largeIcon;   ///< icon resource name beside the text
    std::string intentData;  ///< handed back to the game when the player opens it
    engine::DateTime fireTime{0, engine::DateTimeKind::Local};  ///< when it shows, on the device's local clock
};

}  // namespace sdk
