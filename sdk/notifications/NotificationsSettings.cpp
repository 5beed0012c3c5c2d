/*
 * Holds one process-wide copy of the notification settings and parses a JSON section into a
 * separate value; Read leaves the copy in use alone, so its result takes effect only through
 * SetCurrent.
 */
#include "sdk/notifications/NotificationsSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {

NotificationsSettings& Slot() {
    static NotificationsSettings settings;
    return settings;
}

}  // namespace

std::optional<NotificationsSettings> NotificationsSettings::Read(const engine::OrderedJson& section, std::string& error) {
    NotificationsSettings s;
    SectionReader r("notifications", section);
    r.Bool("permission", s.permission);
    error = r.Finish();
    // One error rejects the whole section, so half-read settings never come out.
    if (!error.empty()) return std::nullopt;
    return s;
}

const NotificationsSettings& NotificationsSettings::Current() { return Slot(); }

void NotificationsSettings::SetCurrent(const NotificationsSettings& settings) { Slot() = settings; }

void NotificationsSettings::ResetCurrent() { Slot() = NotificationsSettings(); }

}  // namespace sdk
