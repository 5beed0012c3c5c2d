/*
 * Converts a service record to its outbox line and to the form the durable queue stores, and reads
 * the stored form back; only the outbox line is given Seq.
 */
#include "sdk/delivery/ServiceRecord.h"

#include "sdk/delivery/RecordJson.h"

namespace sdk {

std::string ServiceRecord::ToJsonLine() const { return RecordJson::Line(Time, Call, "name", Name, Params, Seq); }

std::string ServiceRecord::ToStoredJson() const { return RecordJson::StoredForm(Time, Call, "name", Name, Params); }

std::optional<ServiceRecord> ServiceRecord::FromStoredJson(std::string_view text, std::string* error) {
    auto stored = RecordJson::ReadStored(text, "name", "no name", error);
    if (!stored) return std::nullopt;
    // Every service call names itself.
    if (stored->call.empty()) {
        if (error) *error = "no call";
        return std::nullopt;
    }
    // Seq stays 0 here because the stored form has none; ServiceLink sets it from the queue entry.
    ServiceRecord record;
    record.Time = stored->time;
    record.Call = std::move(stored->call);
    record.Name = std::move(stored->name);
    record.Params = std::move(stored->params);
    return record;
}

}  // namespace sdk
