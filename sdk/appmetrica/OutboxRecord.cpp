#include "sdk/appmetrica/OutboxRecord.h"

#include "sdk/appmetrica/ParamJson.h"

namespace sdk {

std::string OutboxRecord::ToJsonLine() const {
    std::string line;
    line.reserve(96 + Params.Size() * 24);
    line += "{\"time\":";
    ParamJson::AppendString(line, Time.ToIsoString());
    line += ",\"call\":";
    ParamJson::AppendString(line, Call);
    line += ",\"event\":";
    ParamJson::AppendString(line, Event);
    line += ",\"params\":";
    ParamJson::AppendMap(line, Params);
    line += '}';
    return line;
}

}  // namespace sdk
