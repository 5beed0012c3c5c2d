#pragma once

#include <string>

#include "engine/json/ParamMap.h"
#include "engine/time/DateTime.h"

namespace sdk {

/// One call made to the analytics SDK, as the service receives it.
struct OutboxRecord {
    /// When the call was made (engine clock, UTC).
    engine::DateTime Time;
    /// "activate", "resume_session", "pause_session", "report_event", "report_error" or "send_events_buffer".
    std::string Call;
    /// Event name (report_event) or error identifier (report_error); empty for the other calls.
    std::string Event;
    /// Event parameters; the error text under "text"; the activation settings (without the key).
    engine::ParamMap Params;

    /// True for report_event and report_error, the calls that count towards a batch.
    bool IsReport() const { return Call == "report_event" || Call == "report_error"; }
    /// One compact JSON object: {"time","call","event","params"}.
    std::string ToJsonLine() const;
};

}  // namespace sdk
