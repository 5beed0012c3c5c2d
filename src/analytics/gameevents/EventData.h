#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/gameevents/GameEventsNames.h"
#include "engine/json/ParamMap.h"

namespace brenlow::analytics::gameevents {

/// One product event on its way through the pipeline, with its normalised parameters.
class EventData {
public:
    /// Storage key of a late event; {0} is the event's number.
    static constexpr std::string_view SAVE_DATA_EVENTS_LATE_EVENT = "save_data_events_late_event_{0}";
    /// Log form of an event (without the surrounding braces).
    static constexpr std::string_view JSON_FORMAT = "\"EventName\":\"{0}\",\"Params\":{1},\"AdditionalParams\":{2}";

    /// The stored form of a late event.
    struct EventDataLate {
        int EventName = 0;             ///< the event's number
        std::string Parameters;        ///< JSON object of the parameters ("" when there were none)
        std::string AdditionalParams;  ///< JSON object of the added parameters ("" when there were none)

        /// Field list for JSON.
        template <class V>
        void Fields(V& v) {
            v("EventName", EventName);
            v("Parameters", Parameters);
            v("AdditionalParams", AdditionalParams);
        }
    };

    /// Which event.
    GameEventsNames EventName;
    /// The event's own parameters: keys lower case, text lower case with blanks as "_" ("currency" upper case).
    engine::ParamMap Parameters;
    /// Parameters added by the pipeline: keys and text values lower case.
    engine::ParamMap AdditionalParams;

    /// An event with its parameters normalised.
    EventData(GameEventsNames eventName, const engine::ParamMap& parameters);

    /// Replaces the added parameters with `params`, keys and text values lower case.
    void AddAdditionalParams(const engine::ParamMap& params);
    /// The log text: {"EventName":"…","Params":…,"AdditionalParams":…} (an empty map writes nothing).
    std::string GetJson() const;
    /// Stores the event under its late-event key (replacing an earlier one) and saves the store.
    void SaveLateEvent() const;

    /// Reads, deletes and returns the stored late events: video_ads_watch, then level_finish. A
    /// stored text that cannot be read is dropped with one error line.
    static std::vector<EventData> GetSavedLateEvents();
    /// Deletes the stored late event of `name`, if there is one, and saves the store.
    static void RemoveLateEvent(GameEventsNames name);
    /// The late-event storage key of `name`.
    static std::string LateEventKey(GameEventsNames name);

    /// ASCII lower case.
    static std::string ToLower(std::string_view text);
    /// ASCII upper case.
    static std::string ToUpper(std::string_view text);
};

}  // namespace brenlow::analytics::gameevents
