/*
 * Reads the vibration section through a SectionReader and keeps the settings in use in one
 * function-local static shared by the three accessors. Read never touches that static: its caller
 * passes a good result to SetCurrent, and a failed read changes nothing.
 */
#include "sdk/vibration/VibrationSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {
VibrationSettings& Slot() {
    static VibrationSettings settings;
    return settings;
}
}  // namespace

std::optional<VibrationSettings> VibrationSettings::Read(const engine::OrderedJson& section, std::string& error) {
    VibrationSettings s;
    SectionReader r("vibration", section);
    r.Bool("available", s.available);
    error = r.Finish();
    if (!error.empty()) return std::nullopt;
    return s;
}

const VibrationSettings& VibrationSettings::Current() { return Slot(); }

void VibrationSettings::SetCurrent(const VibrationSettings& settings) { Slot() = settings; }

void VibrationSettings::ResetCurrent() { Slot() = VibrationSettings(); }

}  // namespace sdk
