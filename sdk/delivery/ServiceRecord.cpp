#include "sdk/delivery/ServiceRecord.h"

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

std::string ServiceRecord::ToJsonLine() const {
    std::string line;
    line.reserve(96 + Name.size() + Params.Size() * 24);
    line += "{\"time\":";
    ParamJson::AppendString(line, Time.ToIsoString());
    line += ",\"call\":";
    ParamJson::AppendString(line, Call);
    line += ",\"name\":";
    ParamJson::AppendString(line, Name);
    line += ",\"params\":";
    ParamJson::AppendMap(line, Params);
    if (Seq > 0) {
        line += ",\"seq\":";
        AppendInteger(line, Seq);
    }
    line += '}';
    return line;
}

std::string ServiceRecord::ToStoredJson() const {
    std::string text;
    text.reserve(80 + Name.size() + Params.Size() * 24);
    text += "{\"ticks\":";
    AppendInteger(text, Time.Ticks());
    text += ",\"call\":";
    ParamJson::AppendString(text, Call);
    text += ",\"name\":";
    ParamJson::AppendString(text, Name);
    text += ",\"params\":";
    ParamJson::AppendMap(text, Params);
    text += '}';
    return text;
}

std::optional<ServiceRecord> ServiceRecord::FromStoredJson(std::string_view text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<ServiceRecord> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    const auto value = engine::JsonRecord::Parse(text, &why);
    if (!value) return fail(why);
    if (!value->is_object()) return fail("not an object");
    const auto ticks = value->find("ticks");
    const auto call = value->find("call");
    const auto name = value->find("name");
    const auto params = value->find("params");
    if (ticks == value->end() || !ticks->is_number_integer()) return fail("no tick count");
    if (call == value->end() || !call->is_string() || call->get_ref<const std::string&>().empty()) return fail("no call");
    if (name == value->end() || !name->is_string()) return fail("no name");
    const auto t = ticks->get<std::int64_t>();
    if (t < engine::DateTime::MinTicks || t > engine::DateTime::MaxTicks) return fail("tick count out of range");
    ServiceRecord record;
    record.Time = engine::DateTime(t, engine::DateTimeKind::Utc);
    record.Call = call->get<std::string>();
    record.Name = name->get<std::string>();
    if (params != value->end()) {
        auto map = engine::ParamMap::FromJsonValue(*params, &why);
        if (!map) return fail(why);
        record.Params = std::move(*map);
    }
    return record;
}

}  // namespace sdk
