/*
 * Applies a settings text to six SDK sections in two phases. Apply parses the text and lets each
 * section it names turn its value into a deferred change. Once the whole text has been accepted,
 * it resets all sections and runs those changes, so a refused text leaves the settings in use as
 * they were. One static table drives the lookup, the resets, the name list and the messages, and
 * LoadFile puts the file and size checks in front of Apply.
 */
#include "sdk/settings/SdkSettings.h"

#include <functional>
#include <optional>

#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/modules/EngineModules.h"
#include "sdk/appsflyer/AppsFlyerSettings.h"
#include "sdk/facebook/FacebookSettings.h"
#include "sdk/firebase/FirebaseSettings.h"
#include "sdk/mediation/MediationSettings.h"
#include "sdk/vibration/VibrationSettings.h"
#include "sdk/notifications/NotificationsSettings.h"

namespace sdk {

namespace {

using Json = engine::OrderedJson;

/// One section of the file: its name, how it is read (the change to make, or none with the reason)
/// and how it goes back to its defaults.
struct Section {
    std::string name;
    // A closure comes back instead of an immediate store, which is what lets Apply hold all
    // changes until nothing can fail any more.
    std::function<std::optional<std::function<void()>>(const Json& section, std::string& error)> read;
    std::function<void()> reset;
};

/// A section whose settings type T offers Read, SetCurrent and ResetCurrent.
template <class T>
Section SectionOf(std::string name) {
    return Section{std::move(name),
                   [](const Json& section, std::string& error) -> std::optional<std::function<void()>> {
                       auto settings = T::Read(section, error);
                       if (!settings) return std::nullopt;
                       // The closure owns the parsed settings, so running it later needs no second
                       // read of the JSON.
                       return std::function<void()>([s = std::move(*settings)] { T::SetCurrent(s); });
                   },
                   [] { T::ResetCurrent(); }};
}

// The sections, one row each.
const std::vector<Section>& Sections() {
    // Built on the first call, so the table does not depend on the order in which static objects
    // are initialised. Row order is also the order of the resets and of the names in messages.
    static const std::vector<Section> sections = {
        SectionOf<MediationSettings>("mediation"),
        SectionOf<AppsFlyerSettings>("appsflyer"),
        SectionOf<FacebookSettings>("facebook"),
        SectionOf<FirebaseSettings>("firebase"),
        SectionOf<VibrationSettings>("vibration"),
        SectionOf<NotificationsSettings>("notifications"),
    };
    return sections;
}

std::string Known() {
    std::string names;
    for (const Section& s : Sections()) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

}  // namespace

std::vector<std::string> SdkSettings::SectionNames() {
    std::vector<std::string> names;
    for (const Section& s : Sections()) names.push_back(s.name);
    return names;
}

bool SdkSettings::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::Files::IsFile(path) || !engine::Files::ReadAll(path, text)) {
        error = "cannot be read";
        return false;
    }
    // Exactly 262144 bytes still pass; one byte more is refused with a message naming 256 KB.
    if (text.size() > MaxFileBytes) {
        error = "the file is larger than " + std::to_string(MaxFileBytes / 1024) + " KB";
        return false;
    }
    return Apply(text, error);
}

bool SdkSettings::Apply(std::string_view text, std::string& error) {
    std::string why;
    const std::optional<Json> doc = engine::JsonRecord::Parse(text, &why);
    if (!doc) {
        error = "malformed JSON: " + why;
        return false;
    }
    if (!doc->is_object()) {
        error = "expected a JSON object with a section per SDK (" + Known() + ")";
        return false;
    }
    // Changes are collected, not made, while the loop can still fail: a bad third section must not
    // leave the first two applied.
    std::vector<std::function<void()>> changes;
    for (const auto& [name, value] : doc->items()) {
        const Section* section = nullptr;
        for (const Section& s : Sections())
            if (s.name == name) section = &s;
        if (!section) {
            std::string shown;
            // The name comes from the file, so it is cut to 64 bytes and its control characters
            // become '?', which keeps the message short and on one line. The cast stops bytes from
            // 0x80 up, negative where char is signed, from counting as control characters.
            for (const char c : name.substr(0, 64)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
            error = "unknown section \"" + shown + "\" (the sections are " + Known() + ")";
            return false;
        }
        auto change = section->read(value, error);
        if (!change) return false;
        changes.push_back(std::move(*change));
    }
    // Resetting first puts a section the text omits on its defaults rather than on values from an
    // earlier load; the text {} therefore has the same effect as ResetAll.
    ResetAll();
    for (const auto& change : changes) change();
    return true;
}

void SdkSettings::ResetAll() {
    for (const Section& s : Sections()) s.reset();
}

// The engine's reset (tests, tools) puts every stand-in's settings back to their defaults.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&SdkSettings::ResetAll);

}  // namespace sdk
