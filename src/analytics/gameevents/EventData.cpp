/*
 * Normalises an event's parameters and turns events into log text and stored records. A late event
 * is flattened into a record whose two maps are JSON text, kept in PlayerPrefs under a key built
 * from the event's number. GetSavedLateEvents empties those slots and rebuilds the events through
 * the same constructor and AddAdditionalParams that built them, which leaves already normalised
 * text unchanged. GameEventsAnalyticsManager queues the result at start-up and calls
 * RemoveLateEvent for each event it sends.
 */
#include "analytics/gameevents/EventData.h"

#include <optional>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/appmetrica/ParamJson.h"

namespace brenlow::analytics::gameevents {

namespace {

std::string MapText(const engine::ParamMap& map) { return map.Empty() ? std::string() : sdk::ParamJson::ToJson(map); }

// Reads one stored late event; on failure `error` says why.
std::optional<EventData> ParseLate(GameEventsNames expected, const std::string& text, std::string& error) {
    auto late = engine::JsonRecord::TryFromJson<EventData::EventDataLate>(text, &error);
    if (!late) return std::nullopt;
    // The number inside the record must agree with the key it was read from, so a record of
    // another event is rejected.
    if (late->EventName != static_cast<int>(expected)) {
        error = "it names event " + std::to_string(late->EventName);
        return std::nullopt;
    }
    engine::ParamMap parameters;
    // MapText stores an empty map as an empty string, which is not JSON, so it must skip the
    // parser and leave the map empty.
    if (!late->Parameters.empty()) {
        auto value = engine::JsonRecord::Parse(late->Parameters, &error);
        if (!value) return std::nullopt;
        auto map = engine::ParamMap::FromJsonValue(*value, &error);
        if (!map) return std::nullopt;
        parameters = std::move(*map);
    }
    EventData event(expected, parameters);
    if (!late->AdditionalParams.empty()) {
        auto value = engine::JsonRecord::Parse(late->AdditionalParams, &error);
        if (!value) return std::nullopt;
        auto map = engine::ParamMap::FromJsonValue(*value, &error);
        if (!map) return std::nullopt;
        event.AddAdditionalParams(*map);
    }
    return event;
}

}  // namespace

// Works on bytes and ignores the locale: UTF-8 letters outside A to Z pass through unchanged.
std::string EventData::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string EventData::ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Text "Big Cat" becomes "big_cat", and "usd" under "Currency" becomes "USD" because the test uses
// the lowered key. Keys keep their blanks; values that are not text are copied as they are.
EventData::EventData(GameEventsNames eventName, const engine::ParamMap& parameters) : EventName(eventName) {
    for (const auto& [key, value] : parameters) {
        std::string lowerKey = ToLower(key);
        if (const auto* text = std::get_if<std::string>(&value)) {
            std::string normalised = lowerKey == "currency" ? ToUpper(*text) : ToLower(*text);
            for (char& c : normalised)
                if (c == ' ') c = '_';
            Parameters.Set(lowerKey, std::move(normalised));
        } else {
            Parameters.SetValue(lowerKey, value);
        }
    }
}

// A second call discards what the first one added. Unlike the constructor, it keeps blanks in text
// values.
void EventData::AddAdditionalParams(const engine::ParamMap& params) {
    engine::ParamMap added;
    for (const auto& [key, value] : params) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            added.Set(ToLower(key), ToLower(*text));
        } else {
            added.SetValue(ToLower(key), value);
        }
    }
    AdditionalParams = std::move(added);
}

std::string EventData::GetJson() const {
    std::string out = "{\"EventName\":\"";
    out += GameEventsNamesName(EventName);
    out += "\",\"Params\":";
    out += MapText(Parameters);
    out += ",\"AdditionalParams\":";
    out += MapText(AdditionalParams);
    out += "}";
    return out;
}

// Each event number has one slot, so renumbering the enum would detach records already stored on
// devices.
std::string EventData::LateEventKey(GameEventsNames name) {
    return "save_data_events_late_event_" + std::to_string(static_cast<int>(name));
}

void EventData::SaveLateEvent() const {
    EventDataLate late;
    late.EventName = static_cast<int>(EventName);
    late.Parameters = MapText(Parameters);
    late.AdditionalParams = MapText(AdditionalParams);
    engine::PlayerPrefs::SetString(LateEventKey(EventName), engine::JsonRecord::ToJson(late));
    engine::PlayerPrefs::Save();
}

void EventData::RemoveLateEvent(GameEventsNames name) {
    const std::string key = LateEventKey(name);
    // The manager calls this for every event it sends, so the early return spares a store write
    // when nothing is saved.
    if (!engine::PlayerPrefs::HasKey(key)) return;
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::Save();
}

std::vector<EventData> EventData::GetSavedLateEvents() {
    std::vector<EventData> events;
    // Only these two slots are read back; another kind of late event has to be listed here.
    for (GameEventsNames name : {GameEventsNames::video_ads_watch, GameEventsNames::level_finish}) {
        const std::string key = LateEventKey(name);
        if (!engine::PlayerPrefs::HasKey(key)) continue;
        const std::string text = engine::PlayerPrefs::GetString(key);
        // Deleting and saving before parsing means a stored event is returned at most once, even
        // if the game dies right afterwards.
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::Save();
        std::string error;
        auto event = ParseLate(name, text, error);
        if (!event) {
            // The key is gone already: a damaged late event is dropped rather than retried forever.
            engine::Log::Error("[GameEventsAnalyticsManager::GetSavedLateEvents] dropped the stored " +
                               std::string(GameEventsNamesName(name)) + " late event: " + error);
            continue;
        }
        events.push_back(std::move(*event));
    }
    return events;
}

}  // namespace brenlow::analytics::gameevents
