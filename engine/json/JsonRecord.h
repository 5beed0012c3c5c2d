#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The engine's JSON value; objects keep their members in insertion order.
using OrderedJson = nlohmann::ordered_json;

namespace detail {
/// A visitor that accepts any field; only used to recognise record types.
struct JsonFieldProbe {
    template <class U>
    void operator()(std::string_view, U&) {}
};
}  // namespace detail

/// A record type lists its serialisable fields once, in member order:
///     template <class V> void Fields(V& v) { v("Level", Level); v("Scene", Scene); }
/// The same list drives reading and writing. Fields() must do nothing but call `v`.
template <class T>
concept JsonRecordType = std::is_default_constructible_v<T> && requires(T& t, detail::JsonFieldProbe& v) {
    t.Fields(v);
};

/// Reads and writes records through their field lists. Members are matched by name; absent (or
/// null) members keep the record's defaults; unknown members are ignored. A member of the wrong type,
/// an integer out of the field's range or malformed text yields no record. Supported fields: bool,
/// integers, enums (as their number), float, double, std::string, records, and vectors of these.
class JsonRecord {
public:
    /// Parses text into a record, or logs one error line "[context] ..." and yields none.
    template <JsonRecordType T>
    static std::optional<T> FromJson(std::string_view text, std::string_view context = "JsonRecord") {
        std::string error;
        auto record = TryFromJson<T>(text, &error);
        if (!record) LogError(context, error);
        return record;
    }

    /// Parses text into a record without logging; on failure `error` (if given) holds the reason.
    template <JsonRecordType T>
    static std::optional<T> TryFromJson(std::string_view text, std::string* error = nullptr) {
        std::string why;
        auto value = Parse(text, &why);
        if (!value) {
            if (error) *error = std::move(why);
            return std::nullopt;
        }
        T record{};
        if (!ReadInto(*value, record, &why)) {
            if (error) *error = std::move(why);
            return std::nullopt;
        }
        return record;
    }

    /// Reads a parsed object into `record` (members absent from it are left as they are). On
    /// failure `record` may be partly written; callers read into a scratch copy.
    template <JsonRecordType T>
    static bool ReadInto(const OrderedJson& value, T& record, std::string* error = nullptr) {
        std::string why;
        const bool ok = ReadValue(value, record, std::string(), why);
        if (!ok && error) *error = std::move(why);
        return ok;
    }

    /// The record as JSON text, members in field order (compact, or indented by `indent` spaces).
    /// Bytes of text fields that are not UTF-8 are written as U+FFFD.
    template <JsonRecordType T>
    static std::string ToJson(const T& record, int indent = -1) {
        return Dump(ToJsonValue(record), indent);
    }

    /// JSON text of a value; invalid UTF-8 in strings becomes U+FFFD instead of failing.
    static std::string Dump(const OrderedJson& value, int indent = -1) {
        return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
    }

    /// The record as a JSON object, members in field order.
    template <JsonRecordType T>
    static OrderedJson ToJsonValue(const T& record) {
        return WriteValue(record);
    }

    /// Documents nested deeper than this are refused: whatever walks them (copies, dumps, readers)
    /// recurses, and the stack must hold.
    static constexpr std::size_t MaxDepth = 256;

    /// Parses JSON text without throwing, in time linear in its size; on failure `error` gets a
    /// one-line reason that quotes none of the text (it may hold secrets). A document nested deeper
    /// than MaxDepth is refused.
    static std::optional<OrderedJson> Parse(std::string_view text, std::string* error = nullptr);
    /// Appends a member to a JSON object without looking for an earlier one of the same name: for
    /// callers whose keys are distinct, so building a large object stays linear.
    static void AppendMember(OrderedJson& object, std::string key, OrderedJson value);
    /// True when brackets and braces outside strings nest deeper than `depth` (a check before a
    /// parser whose result is walked recursively).
    static bool NestsDeeperThan(std::string_view text, std::size_t depth);

    /// Logs "[context] malformed JSON: reason" as one error line.
    static void LogError(std::string_view context, std::string_view reason);

private:
    class Reader {
    public:
        Reader(const OrderedJson& object, const std::string& path, std::string& error)
            : mObject(object), mPath(path), mError(error) {}
        template <class U>
        void operator()(std::string_view name, U& field) {
            if (!mError.empty()) return;
            const auto it = mObject.find(std::string(name));
            if (it == mObject.end() || it->is_null()) return;
            ReadValue(*it, field, mPath.empty() ? std::string(name) : mPath + "." + std::string(name), mError);
        }

    private:
        const OrderedJson& mObject;
        const std::string& mPath;
        std::string& mError;
    };

    class Writer {
    public:
        explicit Writer(OrderedJson& object) : mObject(object) {}
        template <class U>
        void operator()(std::string_view name, U& field) {
            mObject[std::string(name)] = WriteValue(std::as_const(field));
        }

    private:
        OrderedJson& mObject;
    };

    template <class U>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    static bool Fail(std::string& error, const std::string& path, const char* expected) {
        error = (path.empty() ? std::string("the document") : "member '" + path + "'") + ": expected " + expected;
        return false;
    }

    /// Float fields are written with the shortest text that reads back as the same float.
    static double FloatForJson(float value);

    template <class U>
    static bool ReadValue(const OrderedJson& j, U& out, const std::string& path, std::string& error) {
        if constexpr (std::is_same_v<U, bool>) {
            if (!j.is_boolean()) return Fail(error, path, "a boolean");
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<U>) {
            std::underlying_type_t<U> raw{};
            if (!ReadValue(j, raw, path, error)) return false;
            out = static_cast<U>(raw);
            return true;
        } else if constexpr (std::is_integral_v<U>) {
            return ReadInteger(j, out, path, error);
        } else if constexpr (std::is_floating_point_v<U>) {
            if (!j.is_number()) return Fail(error, path, "a number");
            const double d = j.get<double>();
            if constexpr (std::is_same_v<U, float>) {
                if (d > std::numeric_limits<float>::max() || d < std::numeric_limits<float>::lowest())
                    return Fail(error, path, "a number in the range of float");
            }
            out = static_cast<U>(d);
            return true;
        } else if constexpr (std::is_same_v<U, std::string>) {
            if (!j.is_string()) return Fail(error, path, "a string");
            out = j.get_ref<const std::string&>();
            return true;
        } else if constexpr (IsVector<U>::value) {
            if (!j.is_array()) return Fail(error, path, "an array");
            U items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename U::value_type item{};
                if (!ReadValue(j[i], item, path + "[" + std::to_string(i) + "]", error)) return false;
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (JsonRecordType<U>) {
            if (!j.is_object()) return Fail(error, path, "an object");
            Reader reader(j, path, error);
            out.Fields(reader);
            return error.empty();
        } else {
            static_assert(sizeof(U) == 0, "field type not supported by JsonRecord");
            return false;
        }
    }

    template <class I>
    static bool ReadInteger(const OrderedJson& j, I& out, const std::string& path, std::string& error) {
        using Lim = std::numeric_limits<I>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Lim::max())) return Fail(error, path, "an integer in range");
            out = static_cast<I>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<I>) {
                if (v < static_cast<std::int64_t>(Lim::min()) || v > static_cast<std::int64_t>(Lim::max()))
                    return Fail(error, path, "an integer in range");
            } else {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Lim::max()))
                    return Fail(error, path, "an integer in range");
            }
            out = static_cast<I>(v);
            return true;
        }
        if (j.is_number_float()) {
            // A whole number written as 3.0 by another tool still reads; 2.5 does not.
            const double d = j.get<double>();
            const double upper = std::ldexp(1.0, Lim::digits);
            const double lower = std::is_signed_v<I> ? -upper : 0.0;
            if (!std::isfinite(d) || std::trunc(d) != d || d < lower || d >= upper)
                return Fail(error, path, "an integer");
            out = static_cast<I>(d);
            return true;
        }
        return Fail(error, path, "an integer");
    }

    template <class U>
    static OrderedJson WriteValue(const U& value) {
        if constexpr (std::is_same_v<U, bool> || std::is_integral_v<U> || std::is_same_v<U, double> ||
                      std::is_same_v<U, std::string>) {
            return OrderedJson(value);
        } else if constexpr (std::is_enum_v<U>) {
            return OrderedJson(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_same_v<U, float>) {
            return OrderedJson(FloatForJson(value));
        } else if constexpr (IsVector<U>::value) {
            OrderedJson array = OrderedJson::array();
            for (const auto& item : value) array.push_back(WriteValue(static_cast<const typename U::value_type&>(item)));
            return array;
        } else if constexpr (JsonRecordType<U>) {
            OrderedJson object = OrderedJson::object();
            Writer writer(object);
            // Fields() only hands references to the writer, which reads them.
            const_cast<U&>(value).Fields(writer);
            return object;
        } else {
            static_assert(sizeof(U) == 0, "field type not supported by JsonRecord");
            return {};
        }
    }
};

}  // namespace engine
