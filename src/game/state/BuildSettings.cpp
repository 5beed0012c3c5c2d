/*
 * Holds one process-wide settings object and swaps in a new one only after the JSON text has been
 * parsed, its member names checked, its values read and the result validated. Load builds on
 * default settings and ApplyOverrides on the settings in use, so overrides belong after Load. Both
 * work through Merge on a private copy, which is why a failed file leaves the current settings as
 * they were. Set is the direct way in and skips these checks.
 */
#include "game/state/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/app/Application.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/AddressRules.h"
#include "engine/net/Url.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/resources/Resources.h"

namespace brenlow::game {

namespace {

// A function-local static is built on first use, so code that runs during static initialisation
// can call this too. Changes assign into the same object, so a reference taken from Current()
// stays valid and shows the new values.
BuildSettings& Store() {
    static BuildSettings settings;
    return settings;
}

// The cast matters because the <cctype> functions are undefined for negative char values. An empty
// string passes, so callers test the length as well.
template <class Pred>
bool AllOf(const std::string& s, Pred pred) {
    return std::all_of(s.begin(), s.end(), [&pred](char c) { return pred(static_cast<unsigned char>(c)); });
}
bool IsKeyChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }
bool IsHex(unsigned char c) { return std::isxdigit(c) != 0; }
bool IsAlnum(unsigned char c) { return std::isalnum(c) != 0; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// The groups 8-4-4-4-12 plus four dashes make 36 characters, which puts the dashes at indexes 8,
// 13, 18 and 23. Upper and lower case digits both pass.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}
// "{DATA}" stands for the application's data path.
std::string WithDataPath(std::string address) {
    const std::string_view placeholder = BuildSettings::DataPlaceholder;
    const std::size_t at = address.find(placeholder);
    if (at != std::string::npos) address.replace(at, placeholder.size(), engine::Application::DataPath());
    return address;
}

// A content or probe address, parsed: https anywhere, plain http to this machine only, file:// inside
// the package or the data folder (never "file:///etc"). "" when usable, else why not.
std::string CheckContentAddress(const std::string& address) {
    // The placeholder is expanded first, so the rules judge the address that will really be used.
    return engine::AddressRules::CheckConfigured(
        WithDataPath(address), {engine::Application::DataPath(), engine::Application::PersistentDataPath()});
}

// A published page: https only.
std::string CheckPublishedAddress(const std::string& address) {
    std::string why;
    const auto url = engine::Url::Parse(address, &why);
    if (!url) return why;
    if (url->scheme != "https") return "it is not an https:// address";
    if (url->hasFragment) return "it has a fragment (\"#…\")";
    return {};
}

// The member names a settings object may hold.
std::set<std::string> MemberNames() {
    // Running the field list over a throwaway object keeps the accepted names in step with Fields:
    // a member added there is accepted here without another list to edit.
    std::set<std::string> names;
    struct Collect {
        std::set<std::string>& out;
        void operator()(std::string_view name, std::string&) { out.emplace(name); }
    } collect{names};
    BuildSettings probe;
    probe.Fields(collect);
    return names;
}

}  // namespace

const BuildSettings& BuildSettings::Current() { return Store(); }

void BuildSettings::Set(const BuildSettings& settings) { Store() = settings; }

// Works on a copy and assigns to base as the last step, so each error return leaves base
// unchanged. The reason is returned, not logged; callers add the file's name.
std::string BuildSettings::Merge(BuildSettings& base, std::string_view text) {
    std::string why;
    auto value = engine::JsonRecord::Parse(text, &why);
    if (!value) return "malformed JSON: " + why;
    if (!value->is_object()) return "the document is not a JSON object";
    const std::set<std::string> known = MemberNames();
    // Names are compared exactly, so "webPath" is refused where "webpath" is known.
    for (auto it = value->begin(); it != value->end(); ++it)
        if (!known.count(it.key())) return "unknown member '" + it.key() + "'";
    BuildSettings merged = base;
    if (!engine::JsonRecord::ReadInto(*value, merged, &why)) return why;
    // The whole merged object is validated, not just the members in the text. A one-member
    // override therefore fails when the rest of base is still empty.
    if (std::string invalid = merged.Validate(); !invalid.empty()) return invalid;
    base = std::move(merged);
    return {};
}

// The keys and ids start empty and fail validation, so the file has to supply them. adsProvider
// may be left out because its default is a valid value.
bool BuildSettings::Load() {
    auto text = engine::Resources::LoadText(ResourcePath);
    if (!text) return false;  // the resource layer logged the missing file
    BuildSettings loaded;
    if (std::string error = Merge(loaded, *text); !error.empty()) {
        engine::Log::Error("[BuildSettings] assets/settings.json: " + error);
        return false;
    }
    if (std::string incomplete = loaded.Validate(); !incomplete.empty()) {
        engine::Log::Error("[BuildSettings] assets/settings.json: " + incomplete);
        return false;
    }
    Store() = std::move(loaded);
    return true;
}

bool BuildSettings::ApplyOverrides(const std::string& filePath) {
    auto text = engine::Resources::ReadFile(filePath, "settings override");
    if (!text) return false;
    // Starting from the settings in use lets several override files add up, with the later file
    // winning where they name the same member.
    BuildSettings merged = Store();
    if (std::string error = Merge(merged, *text); !error.empty()) {
        engine::Log::Error("[BuildSettings] " + filePath + ": " + error);
        return false;
    }
    Store() = std::move(merged);
    return true;
}

std::string BuildSettings::ResolvedWebPath() const { return WithDataPath(webpath); }

std::string BuildSettings::Validate() const {
    // The reasons name the rule broken, never the value (an address may hold a secret).
    if (std::string why = CheckContentAddress(webpath); !why.empty())
        return "webpath must be an https://, loopback http:// or file:// address inside the package or data folder: " + why;
    // These tests read the stored text, before "{DATA}" is expanded. Anything appended after a '?'
    // would become part of the query instead of the path.
    if (webpath.back() == '/' || webpath.find('?') != std::string::npos)
        return "webpath must be an https://, loopback http:// or file:// address without a trailing slash or a query";
    if (std::string why = CheckContentAddress(echoServer); !why.empty())
        return "echoServer must be an https://, loopback http:// or file:// address inside the package or data folder: " + why;
    if (APPLOVINMAX_SDK_KEY.size() != 86 || !AllOf(APPLOVINMAX_SDK_KEY, IsKeyChar))
        return "APPLOVINMAX_SDK_KEY must be 86 letters, digits, '-' or '_'";
    for (const auto* id : {&ApplovinMaxAdInterstitial_AD_UNIT_ID, &ApplovinMaxAdRewarded_AD_UNIT_ID,
                           &ApplovinMaxAdBanner_AD_UNIT_ID}) {
        if (id->size() != 16 || !AllOf(*id, IsHex))
            return "the ad unit ids must be 16 hexadecimal digits each";
    }
    if (DEV_KEY.size() != 22 || !AllOf(DEV_KEY, IsAlnum)) return "DEV_KEY must be 22 letters or digits";
    if (FACEBOOK_APP_ID.empty() || FACEBOOK_APP_ID.size() > 32 || !AllOf(FACEBOOK_APP_ID, IsDigit))
        return "FACEBOOK_APP_ID must be 1 to 32 digits";
    if (!IsUuid(ApiKey)) return "ApiKey must be a UUID (8-4-4-4-12 hexadecimal digits)";
    // The address check comes first because back() needs a non-empty string, and an empty address
    // cannot pass as https.
    if (!CheckPublishedAddress(privacyPolicyURL).empty() || privacyPolicyURL.back() == '/')
        return "privacyPolicyURL must be an https:// address without a trailing slash";
    if (socialAccountName.empty() || !AllOf(socialAccountName, IsKeyChar) )
        return "socialAccountName must be letters, digits, '-', '_'";
    if (!CheckPublishedAddress(socialProfileURL).empty()) return "socialProfileURL must be an https:// address";
    if (adsProvider != "ApplovinMax" && adsProvider != "Fake" && adsProvider != "Appodeal" && adsProvider != "Huawei")
        return "adsProvider must be ApplovinMax, Fake, Appodeal or Huawei";
    return {};
}

// The engine's reset (tests, tools) goes back to the settings before any Load.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { Store() = BuildSettings{}; });

}  // namespace brenlow::game
