#include "sdk/vibration/VibrationSettings.h"

namespace sdk {

std::optional<VibrationSettings> VibrationSettings::Parse(const engine::OrderedJson& section, std::string& error) {
    if (!section.is_object()) {
        error = "[Vibration] the \"vibration\" settings are not a JSON object";
        return std::nullopt;
    }
    VibrationSettings settings;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.key() == "available") {
            if (!it.value().is_boolean()) {
                error = "[Vibration] \"available\" is not true or false";
                return std::nullopt;
            }
            settings.available = it.value().get<bool>();
        } else {
            error = "[Vibration] unknown member \"" + it.key() + "\" in the \"vibration\" settings";
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace sdk
