#include "engine/json/ParamMap.h"

#include <algorithm>
#include <limits>

namespace engine {

void ParamMap::SetValue(std::string_view key, Value value) {
    for (Entry& e : mEntries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::string(key), std::move(value));
}

const ParamMap::Value* ParamMap::Find(std::string_view key) const {
    for (const Entry& e : mEntries)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::optional<std::string> ParamMap::GetString(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(*v);
}

std::optional<std::int64_t> ParamMap::GetInt(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<std::int64_t>(*v)) return std::nullopt;
    return std::get<std::int64_t>(*v);
}

std::optional<bool> ParamMap::GetBool(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<bool>(*v)) return std::nullopt;
    return std::get<bool>(*v);
}

std::optional<double> ParamMap::GetDouble(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
    return std::get<double>(*v);
}

bool ParamMap::Remove(std::string_view key) {
    const auto it = std::find_if(mEntries.begin(), mEntries.end(), [key](const Entry& e) { return e.first == key; });
    if (it == mEntries.end()) return false;
    mEntries.erase(it);
    return true;
}

OrderedJson ParamMap::ToJsonValue() const {
    OrderedJson object = OrderedJson::object();
    for (const Entry& e : mEntries) {
        std::visit([&](const auto& v) { object[e.first] = v; }, e.second);
    }
    return object;
}

std::optional<ParamMap> ParamMap::FromJson(std::string_view text, std::string_view context) {
    std::string error;
    auto value = JsonRecord::Parse(text, &error);
    std::optional<ParamMap> map;
    if (value) map = FromJsonValue(*value, &error);
    if (!map) JsonRecord::LogError(context, error);
    return map;
}

std::optional<ParamMap> ParamMap::FromJsonValue(const OrderedJson& object, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ParamMap> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!object.is_object()) return fail("the document: expected an object");
    ParamMap map;
    map.mEntries.reserve(object.size());
    for (const auto& [key, v] : object.items()) {
        if (v.is_string()) {
            map.SetValue(key, Value(v.get<std::string>()));
        } else if (v.is_boolean()) {
            map.SetValue(key, Value(v.get<bool>()));
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            map.SetValue(key, Value(v.get<std::int64_t>()));
        } else if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return fail("member '" + key + "': integer out of the 64-bit range");
            map.SetValue(key, Value(static_cast<std::int64_t>(u)));
        } else if (v.is_number_float()) {
            map.SetValue(key, Value(v.get<double>()));
        } else {
            return fail("member '" + key + "': expected text, an integer, a boolean or a number");
        }
    }
    return map;
}

}  // namespace engine
