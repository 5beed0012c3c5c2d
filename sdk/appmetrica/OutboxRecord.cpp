#include "sdk/appmetrica/OutboxRecord.h"

#include "engine/json/JsonRecord.h"

namespace sdk {

std::string OutboxRecord::ToJsonLine() const {
    engine::OrderedJson line = engine::OrderedJson::object();
    line["time"] = Time.ToIsoString();
    line["call"] = Call;
    line["event"] = Event;
    line["params"] = Params.ToJsonValue();
    return engine::JsonRecord::Dump(line);
}

}  // namespace sdk
