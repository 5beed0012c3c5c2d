#pragma once

#include <string>

namespace brenlow::localization {

/// The device's locale codes; empty when unknown.
struct DeviceLocaleData {
    std::string LangCode;
    std::string ScriptCode;
    std::string RegionCode;
};

}  // namespace brenlow::localization
