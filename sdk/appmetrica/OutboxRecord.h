#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    /// The report's number in the SDK's durable queue; 0 for calls that are not reports and for a
    /// report the queue could not keep.
    std::int64_t Seq = 0;

    /// Params as JSON, written once by WriteParams when the SDK accepts the call, so the stored form and
    /// the outbox line do not each write it again; empty until then (both forms then write Params).
    std::string ParamsText;

    /// Writes ParamsText from Params (call again after changing Params).
    void WriteParams();
    /// True for report_event and report_error, the calls that count towards a batch.
    bool IsReport() const { return Call == "report_event" || Call == "report_error"; }
    /// One compact JSON object: {"time","call","event","params"} and "seq" when the report has one.
    std::string ToJsonLine() const;
    /// The report as its durable queue keeps it: {"ticks","call","event","params"}.
    std::string ToStoredJson() const;
    /// Reads a report back from its stored form; none (with `error` set) when the text is not one.
    static std::optional<OutboxRecord> FromStoredJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace sdk
