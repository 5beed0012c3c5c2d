/*
 * Builds the JSON text of one call record and reads the queue's form back. Line and StoredForm
 * each write their own time member first and share AppendBody for the call, the name and the
 * parameters, so the two forms differ in the time member and the optional "seq". ReadStored parses
 * the text, checks the members and returns either a whole record or a reason. The text is joined
 * by hand in a fixed member order, and no state is kept between calls.
 */
#include "sdk/delivery/RecordJson.h"

#include <charconv>

#include "engine/json/JsonRecord.h"
#include "sdk/appmetrica/ParamJson.h"

namespace sdk {

namespace {

// The longest int64, -9223372036854775808, takes 20 characters, so the buffer cannot be too small
// and the error code of to_chars needs no check. to_chars writes no terminator; r.ptr marks the
// end.
void AppendInteger(std::string& out, std::int64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// ,"call":…,"<key>":…,"params":{…}
void AppendBody(std::string& out, std::string_view call, std::string_view nameKey, std::string_view name,
                const engine::ParamMap& params, std::string_view paramsJson) {
    out += ",\"call\":";
    ParamJson::AppendString(out, call);
    out += ",\"";
    // The key goes in as it is, without escaping, so it has to be a plain name free of quotes and
    // backslashes.
    out += nameKey;
    out += "\":";
    ParamJson::AppendString(out, name);
    out += ",\"params\":";
    if (paramsJson.empty()) {
        ParamJson::AppendMap(out, params);
    } else {
        out += paramsJson;
    }
}

// Feeds reserve alone: a guess of 24 bytes a parameter, so 3 parameters ask for 72. A poor guess
// costs a reallocation and changes nothing in the text.
std::size_t ParamsRoom(const engine::ParamMap& params, std::string_view paramsJson) {
    return paramsJson.empty() ? params.Size() * 24 : paramsJson.size();
}

}  // namespace

std::string RecordJson::Line(const engine::DateTime& time, std::string_view call, std::string_view nameKey,
                             std::string_view name, const engine::ParamMap& params, std::int64_t seq,
                             std::string_view paramsJson) {
    std::string line;
    line.reserve(112 + name.size() + ParamsRoom(params, paramsJson));
    line += "{\"time\":";
    ParamJson::AppendString(line, time.ToIsoString());
    AppendBody(line, call, nameKey, name, params, paramsJson);
    if (seq > 0) {
        line += ",\"seq\":";
        AppendInteger(line, seq);
    }
    line += '}';
    return line;
}

std::string RecordJson::StoredForm(const engine::DateTime& time, std::string_view call, std::string_view nameKey,
                                   std::string_view name, const engine::ParamMap& params,
                                   std::string_view paramsJson) {
    std::string text;
    text.reserve(96 + name.size() + ParamsRoom(params, paramsJson));
    text += "{\"ticks\":";
    // The integer is what ReadStored checks and hands to DateTime, so reading back needs no date
    // parsing.
    AppendInteger(text, time.Ticks());
    AppendBody(text, call, nameKey, name, params, paramsJson);
    text += '}';
    return text;
}

std::optional<RecordJson::Stored> RecordJson::ReadStored(std::string_view text, std::string_view nameKey,
                                                         const char* missingName, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Stored> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    const auto value = engine::JsonRecord::Parse(text, &why);
    if (!value) return fail(why);
    if (!value->is_object()) return fail("not an object");
    const auto ticks = value->find("ticks");
    const auto call = value->find("call");
    const auto name = value->find(std::string(nameKey));
    const auto params = value->find("params");
    // The test against end() has to come first, because the end iterator must not be dereferenced.
    // A tick count written as 5.0 or "5" is refused.
    if (ticks == value->end() || !ticks->is_number_integer()) return fail("no tick count");
    if (call == value->end() || !call->is_string()) return fail("no call");
    if (name == value->end() || !name->is_string()) return fail(missingName);
    const auto t = ticks->get<std::int64_t>();
    if (t < engine::DateTime::MinTicks || t > engine::DateTime::MaxTicks) return fail("tick count out of range");
    Stored stored;
    stored.time = engine::DateTime(t, engine::DateTimeKind::Utc);
    stored.call = call->get<std::string>();
    stored.name = name->get<std::string>();
    // A record without "params" is accepted with an empty map, but one whose "params"
    // FromJsonValue refuses is rejected as a whole.
    if (params != value->end()) {
        auto map = engine::ParamMap::FromJsonValue(*params, &why);
        if (!map) return fail(why);
        stored.params = std::move(*map);
    }
    return stored;
}

}  // namespace sdk
