/*
 * Turns a record into its outbox line and its stored form, and reads the stored form back, all
 * through RecordJson. Only the outbox line carries Seq, so a record read back has Seq 0 until the
 * caller sets it.
 */
#include "sdk/appmetrica/OutboxRecord.h"

#include "sdk/appmetrica/ParamJson.h"
#include "sdk/delivery/RecordJson.h"

namespace sdk {

std::string OutboxRecord::ToJsonLine() const { return RecordJson::Line(Time, Call, "event", Event, Params, Seq, ParamsText); }

void OutboxRecord::WriteParams() {
    // AppendMap only appends, so without clearing a second call would leave two objects in a row.
    ParamsText.clear();
    ParamJson::AppendMap(ParamsText, Params);
}

std::string OutboxRecord::ToStoredJson() const {
    return RecordJson::StoredForm(Time, Call, "event", Event, Params, ParamsText);
}

std::optional<OutboxRecord> OutboxRecord::FromStoredJson(std::string_view text, std::string* error) {
    auto stored = RecordJson::ReadStored(text, "event", "no event name", error);
    if (!stored) return std::nullopt;
    OutboxRecord record;
    record.Time = stored->time;
    record.Call = std::move(stored->call);
    record.Event = std::move(stored->name);
    record.Params = std::move(stored->params);
    // The durable queue keeps reports only.
    if (!record.IsReport()) {
        if (error) *error = "not a report";
        return std::nullopt;
    }
    return record;
}

}  // namespace sdk
