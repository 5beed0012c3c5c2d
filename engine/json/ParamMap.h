#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace engine {

/// A free-form map from text to a value (text, integer, boolean or double) that keeps insertion
/// order, as analytics parameters are built. Written to and read from a JSON object losslessly:
/// an integer stays an integer and 1.0 stays a double. JSON has no NaN or infinity; such doubles
/// are written as null, and null is refused when reading.
class ParamMap {
public:
    /// One value; the alternatives are in the order of their index.
    using Value = std::variant<std::string, std::int64_t, bool, double>;
    /// One key and its value.
    using Entry = std::pair<std::string, Value>;

    /// An empty map.
    ParamMap() = default;

    /// Sets a text value; an existing key keeps its place.
    void Set(std::string_view key, std::string_view text) { SetValue(key, Value(std::string(text))); }
    /// Sets a text value (stops a string literal from becoming a boolean).
    void Set(std::string_view key, const char* text) { SetValue(key, Value(std::string(text))); }
    /// Sets a text value.
    void Set(std::string_view key, std::string text) { SetValue(key, Value(std::move(text))); }
    /// Sets a boolean value.
    void Set(std::string_view key, bool value) { SetValue(key, Value(value)); }
    /// Sets a double value (a float is widened).
    void Set(std::string_view key, double value) { SetValue(key, Value(value)); }
    /// Sets an integer value of any signed width, or an unsigned one of up to 32 bits.
    template <std::integral I>
        requires(!std::same_as<I, bool> && (std::is_signed_v<I> || sizeof(I) < sizeof(std::int64_t)))
    void Set(std::string_view key, I value) {
        SetValue(key, Value(static_cast<std::int64_t>(value)));
    }
    /// Sets any value.
    void SetValue(std::string_view key, Value value);

    /// The value under a key, or null.
    const Value* Find(std::string_view key) const;
    /// True when the key is present.
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The text under a key, or none if absent or of another type.
    std::optional<std::string> GetString(std::string_view key) const;
    /// The integer under a key, or none if absent or of another type.
    std::optional<std::int64_t> GetInt(std::string_view key) const;
    /// The boolean under a key, or none if absent or of another type.
    std::optional<bool> GetBool(std::string_view key) const;
    /// The double under a key, or none if absent or of another type.
    std::optional<double> GetDouble(std::string_view key) const;
    /// Removes a key; false if it was absent.
    bool Remove(std::string_view key);
    /// Removes every entry.
    void Clear();

    /// Number of entries.
    std::size_t Size() const { return mEntries.size(); }
    /// True without entries.
    bool Empty() const { return mEntries.empty(); }
    /// The entries in insertion order.
    const std::vector<Entry>& Entries() const { return mEntries; }
    /// Iteration in insertion order.
    std::vector<Entry>::const_iterator begin() const { return mEntries.begin(); }
    /// End of iteration.
    std::vector<Entry>::const_iterator end() const { return mEntries.end(); }

    /// The map as compact JSON object text (bytes of text values that are not UTF-8 become U+FFFD).
    std::string ToJson() const { return JsonRecord::Dump(ToJsonValue()); }
    /// The map as a JSON object.
    OrderedJson ToJsonValue() const;
    /// Reads JSON object text, or logs one error line "[context] ..." and yields none.
    static std::optional<ParamMap> FromJson(std::string_view text, std::string_view context = "ParamMap");
    /// Reads a JSON object whose members are all text, integer, boolean or finite numbers; on
    /// failure `error` (if given) names the member and yields none. Does not log.
    static std::optional<ParamMap> FromJsonValue(const OrderedJson& object, std::string* error = nullptr);

    /// Maps are equal when they hold the same entries in the same order.
    bool operator==(const ParamMap& other) const { return mEntries == other.mEntries; }

private:
    // Small maps are searched entry by entry (faster than hashing); from this size on a hash index
    // keeps every lookup and insert constant, so a map built from a large document stays linear.
    static constexpr std::size_t kIndexFrom = 32;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::size_t IndexOf(std::string_view key) const;
    void Append(std::string key, Value value);
    void RebuildIndex();

    std::vector<Entry> mEntries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> mIndex;
};

}  // namespace engine
