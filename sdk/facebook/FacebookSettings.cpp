/*
 * Reads the desktop social SDK's settings against fixed choices and ranges, and holds the set in
 * use in one static slot that starts with the defaults.
 */
#include "sdk/facebook/FacebookSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {

FacebookSettings& Slot() {
    static FacebookSettings settings;
    return settings;
}

}  // namespace

std::optional<FacebookSettings> FacebookSettings::Read(const engine::OrderedJson& section, std::string& error) {
    FacebookSettings s;
    SectionReader r("facebook", section);
    // Choice works on an int, so its list must keep the order of the enum: "never" comes third and
    // maps to Never = 2.
    int start = static_cast<int>(s.start);
    r.Choice("start", start, {"ok", "fail", "never"});
    s.start = static_cast<Start>(start);
    r.Number("start_delay_s", s.startDelay, 0, 600);
    r.Number("overlay_at_s", s.overlayAt, 0, 3600);
    r.Number("overlay_s", s.overlayFor, 0, 600);
    error = r.Finish();
    if (!error.empty()) return std::nullopt;
    return s;
}

const FacebookSettings& FacebookSettings::Current() { return Slot(); }

void FacebookSettings::SetCurrent(const FacebookSettings& settings) { Slot() = settings; }

void FacebookSettings::ResetCurrent() { Slot() = FacebookSettings(); }

}  // namespace sdk
