/*
 * Entries live in a vector in insertion order, and from 32 entries on a hash index maps each key
 * to its position there. Lookups and SetValue both rest on IndexOf, while Append adds at the end
 * without looking for a duplicate, so its callers must know the key is new. The indexed positions
 * have to match the vector after every change, which is why Remove rebuilds them. JSON goes in and
 * out by way of an OrderedJson object, one member per entry.
 */
#include "engine/json/ParamMap.h"

#include <algorithm>
#include <limits>

namespace engine {

// Yields the entry count when the key is absent, so callers compare the result with
// mEntries.size().
std::size_t ParamMap::IndexOf(std::string_view key) const {
    if (mEntries.size() < kIndexFrom) {
        for (std::size_t i = 0; i < mEntries.size(); ++i)
            if (mEntries[i].first == key) return i;
        return mEntries.size();
    }
    const auto it = mIndex.find(key);
    return it == mIndex.end() ? mEntries.size() : it->second;
}

void ParamMap::RebuildIndex() {
    // Cleared before the size test, so no stale position outlives a Remove that takes the map from
    // 32 entries to 31.
    mIndex.clear();
    if (mEntries.size() < kIndexFrom) return;
    mIndex.reserve(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i) mIndex.emplace(mEntries[i].first, i);
}

void ParamMap::Append(std::string key, Value value) {
    mEntries.emplace_back(std::move(key), std::move(value));
    // The 32nd entry indexes all 32 at once; later ones add only themselves, the 33rd at position
    // 32.
    if (mEntries.size() == kIndexFrom) {
        RebuildIndex();
    } else if (mEntries.size() > kIndexFrom) {
        mIndex.emplace(mEntries.back().first, mEntries.size() - 1);
    }
}

void ParamMap::SetValue(std::string_view key, Value value) {
    const std::size_t at = IndexOf(key);
    if (at < mEntries.size()) {
        // Key and position stay as they are, so the index needs no update, even when the new value
        // has another type.
        mEntries[at].second = std::move(value);
        return;
    }
    Append(std::string(key), std::move(value));
}

// The pointer leads into mEntries: adding may move the storage and removing shifts entries, so use
// it before the next change.
const ParamMap::Value* ParamMap::Find(std::string_view key) const {
    const std::size_t at = IndexOf(key);
    return at < mEntries.size() ? &mEntries[at].second : nullptr;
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

// Types are not converted: an entry set as the integer 1 gives none here, and the double 1.0 gives
// none from GetInt.
std::optional<double> ParamMap::GetDouble(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
    return std::get<double>(*v);
}

bool ParamMap::Remove(std::string_view key) {
    const std::size_t at = IndexOf(key);
    if (at >= mEntries.size()) return false;
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(at));
    // The entries behind the erased one moved down by one, so their indexed positions no longer
    // hold.
    RebuildIndex();
    return true;
}

void ParamMap::Clear() {
    mEntries.clear();
    mIndex.clear();
}

OrderedJson ParamMap::ToJsonValue() const {
    OrderedJson object = OrderedJson::object();
    object.get_ref<OrderedJson::object_t&>().reserve(mEntries.size());
    for (const Entry& e : mEntries) {
        // The keys are distinct, so each member is appended without a search.
        std::visit([&](const auto& v) { JsonRecord::AppendMember(object, e.first, OrderedJson(v)); }, e.second);
    }
    return object;
}

std::optional<ParamMap> ParamMap::FromJson(std::string_view text, std::string_view context) {
    std::string error;
    auto value = JsonRecord::Parse(text, &error);
    std::optional<ParamMap> map;
    // Both steps write to the same error string, so the single log line below names whichever
    // failed.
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
    // A JSON object's members are distinct: each is appended without a search.
    for (const auto& [key, v] : object.items()) {
        if (v.is_string()) {
            map.Append(key, Value(v.get<std::string>()));
        } else if (v.is_boolean()) {
            map.Append(key, Value(v.get<bool>()));
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            map.Append(key, Value(v.get<std::int64_t>()));
        } else if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            // 9223372036854775807 still fits, while 9223372036854775808 would turn negative in the
            // cast below and is refused.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return fail("member '" + key + "': integer out of the 64-bit range");
            map.Append(key, Value(static_cast<std::int64_t>(u)));
        } else if (v.is_number_float()) {
            map.Append(key, Value(v.get<double>()));
        } else {
            return fail("member '" + key + "': expected text, an integer, a boolean or a number");
        }
    }
    return map;
}

}  // namespace engine
