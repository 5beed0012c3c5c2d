/*
 * Parses the section into a fresh object and holds one process-wide copy of the settings in use.
 * DesktopAppsFlyer copies them when built, so SetCurrent leaves existing instances alone.
 */
#include "sdk/appsflyer/AppsFlyerSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {

AppsFlyerSettings& Slot() {
    static AppsFlyerSettings settings;
    return settings;
}

}  // namespace

std::optional<AppsFlyerSettings> AppsFlyerSettings::Read(const engine::OrderedJson& section, std::string& error) {
    AppsFlyerSettings s;
    SectionReader r("appsflyer", section);
    r.Number("start_delay_s", s.startDelay, 0, 600);
    // Overwritten on success too, so an old message never lingers.
    error = r.Finish();
    if (!error.empty()) return std::nullopt;
    return s;
}

const AppsFlyerSettings& AppsFlyerSettings::Current() { return Slot(); }

void AppsFlyerSettings::SetCurrent(const AppsFlyerSettings& settings) { Slot() = settings; }

void AppsFlyerSettings::ResetCurrent() { Slot() = AppsFlyerSettings(); }

}  // namespace sdk
