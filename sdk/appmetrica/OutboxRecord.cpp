#include "sdk/appmetrica/OutboxRecord.h"

#include <charconv>

#include "engine/json/JsonRecord.h"
#include "sdk/appmetrica/ParamJson.h"

namespace sdk {

namespace {

void AppendInteger(std::string& out, std::int64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

}  // namespace

void OutboxRecord::WriteParams() {
    ParamsText.clear();
    ParamJson::AppendMap(ParamsText, Params);
}

void OutboxRecord::AppendParams(std::string& out) const {
    if (ParamsText.empty()) {
        ParamJson::AppendMap(out, Params);
    } else {
        out += ParamsText;
    }
}

std::string OutboxRecord::ToJsonLine() const {
    std::string line;
    line.reserve(112 + (ParamsText.empty() ? Params.Size() * 24 : ParamsText.size()));
    line += "{\"time\":";
    ParamJson::AppendString(line, Time.ToIsoString());
    line += ",\"call\":";
    ParamJson::AppendString(line, Call);
    line += ",\"event\":";
    ParamJson::AppendString(line, Event);
    line += ",\"params\":";
    AppendParams(line);
    if (Seq > 0) {
        line += ",\"seq\":";
        AppendInteger(line, Seq);
    }
    line += '}';
    return line;
}

std::string OutboxRecord::ToStoredJson() const {
    std::string text;
    text.reserve(96 + (ParamsText.empty() ? Params.Size() * 24 : ParamsText.size()));
    text += "{\"ticks\":";
    AppendInteger(text, Time.Ticks());
    text += ",\"call\":";
    ParamJson::AppendString(text, Call);
    text += ",\"event\":";
    ParamJson::AppendString(text, Event);
    text += ",\"params\":";
    AppendParams(text);
    text += '}';
    return text;
}

std::optional<OutboxRecord> OutboxRecord::FromStoredJson(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<OutboxRecord> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    const auto value = engine::JsonRecord::Parse(text, &why);
    if (!value) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!value->is_object()) return fail("not an object");
    const auto ticks = value->find("ticks");
    const auto call = value->find("call");
    const auto event = value->find("event");
    const auto params = value->find("params");
    if (ticks == value->end() || !ticks->is_number_integer()) return fail("no tick count");
    if (call == value->end() || !call->is_string()) return fail("no call");
    if (event == value->end() || !event->is_string()) return fail("no event name");
    OutboxRecord record;
    const auto t = ticks->get<std::int64_t>();
    if (t < engine::DateTime::MinTicks || t > engine::DateTime::MaxTicks) return fail("tick count out of range");
    record.Time = engine::DateTime(t, engine::DateTimeKind::Utc);
    record.Call = call->get<std::string>();
    record.Event = event->get<std::string>();
    if (!record.IsReport()) return fail("not a report");
    if (params != value->end()) {
        auto map = engine::ParamMap::FromJsonValue(*params, &why);
        if (!map) {
            if (error) *error = why;
            return std::nullopt;
        }
        record.Params = std::move(*map);
    }
    return record;
}

}  // namespace sdk
