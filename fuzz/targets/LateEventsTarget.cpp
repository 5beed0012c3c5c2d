// Stored late events: the input (split at its first NUL into the stored video_ads_watch and
// level_finish texts) read back as the pipeline does at its start, from preferences in memory.
#include "FuzzTarget.h"
#include "analytics/gameevents/EventData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzLateEvents(const std::uint8_t* data, std::size_t size) {
    using brenlow::analytics::gameevents::EventData;
    using brenlow::analytics::gameevents::GameEventsNames;
    const std::string_view text = Text(data, size);
    const std::size_t split = text.find('\0');
    const std::string first(text.substr(0, split));
    const std::string second(split == std::string_view::npos ? std::string_view() : text.substr(split + 1));
    engine::PlayerPrefs::SetString(EventData::LateEventKey(GameEventsNames::video_ads_watch), first);
    if (split != std::string_view::npos)
        engine::PlayerPrefs::SetString(EventData::LateEventKey(GameEventsNames::level_finish), second);
    const auto events = EventData::GetSavedLateEvents();
    Require(events.size() <= 2, "at most one late event a name");
    Require(!engine::PlayerPrefs::HasKey(EventData::LateEventKey(GameEventsNames::video_ads_watch)),
            "a late event read back is gone from the store");
    for (const EventData& e : events) (void)e.GetJson();
    return 0;
}

}  // namespace quarrow::fuzz
