/*
 * Parses a settings section into a fresh value and keeps one process-wide copy behind the
 * accessors. Reading does not put the result in use: a caller that wants that must pass it to
 * SetCurrent.
 */
#include "sdk/firebase/FirebaseSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {

FirebaseSettings& Slot() {
    static FirebaseSettings settings;
    return settings;
}

}  // namespace

std::optional<FirebaseSettings> FirebaseSettings::Read(const engine::OrderedJson& section, std::string& error) {
    FirebaseSettings s;
    SectionReader r("firebase", section);
    r.Bool("usable", s.usable);
    r.Number("check_delay_s", s.checkDelay, 0, 600);
    error = r.Finish();
    if (!error.empty()) return std::nullopt;
    return s;
}

const FirebaseSettings& FirebaseSettings::Current() { return Slot(); }

void FirebaseSettings::SetCurrent(const FirebaseSettings& settings) { Slot() = settings; }

void FirebaseSettings::ResetCurrent() { Slot() = FirebaseSettings(); }

}  // namespace sdk
