/*
 * Converts component fields to and from prefab JSON, with one specialisation per kind of value,
 * picked at compile time. Read checks the JSON before it assigns, so a refused value leaves the
 * field as it was. Remap matters only for object references: it does nothing for plain values,
 * swaps the id in a Ref and walks the items of a list. Lists hand each item to the traits of their
 * element type, so nested lists and lists of references need no code of their own.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// How one field type is copied, remapped and read from / written to prefab JSON.
/// Specialise it for new field types (asset handles do so beside their classes).
/// Read returns false and fills `error` on a wrong value type or a dangling reference.
template <class T, class Enable = void>
struct FieldTraits;

// bool counts as arithmetic in C++ but is kept out here, because its JSON form is true or false
// and not a number.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Remap(T&, const RefRemap&) {}
    static bool Read(T& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        if (!j.is_number()) return (error = "expected a number"), false;
        // Out-of-range values are refused rather than wrapped or turned into infinities.
        if constexpr (std::is_integral_v<T>) {
            // A JSON value such as 3.0 is stored as floating point, so an integer field refuses it
            // although it is whole.
            if (!j.is_number_integer() && !j.is_number_unsigned()) return (error = "expected an integer"), false;
            // The value is fetched in the 64-bit type the parser chose, so a large unsigned number
            // is not wrapped before the range test. For a std::uint8_t field 255 passes, while 256
            // and -1 are refused.
            const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
            if (!fits) return (error = "number out of range"), false;
        } else {
            const double d = j.get<double>();
            // The test is made in double, before narrowing: 1e39 is finite there but exceeds the
            // float maximum of about 3.4e38, so a float field refuses it.
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                return (error = "number out of range"), false;
            }
        }
        v = j.get<T>();
        return true;
    }
    static nlohmann::json Write(const T& v, const FieldContext&) { return v; }
};

template <>
struct FieldTraits<bool> {
    static void Remap(bool&, const RefRemap&) {}
    static bool Read(bool& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        if (!j.is_boolean()) return (error = "expected true or false"), false;
        v = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(const bool& v, const FieldContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void Remap(std::string&, const RefRemap&) {}
    static bool Read(std::string& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        if (!j.is_string()) return (error = "expected a text"), false;
        v = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, const FieldContext&) { return v; }
};

// Enums are written by name where EnumNames has one and by number otherwise. The name table must
// be filled before a prefab is read, or names will be refused as unknown.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Remap(T&, const RefRemap&) {}
    static bool Read(T& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        // A number is cast with no lookup in the name table, which is how unnamed values put out
        // by Write come back.
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<long long>());
            return true;
        }
        if (j.is_string()) {
            if (auto value = EnumNames<T>::Parse(j.get<std::string>())) {
                v = *value;
                return true;
            }
            return (error = "unknown enum value \"" + j.get<std::string>() + "\""), false;
        }
        return (error = "expected an enum name or number"), false;
    }
    static nlohmann::json Write(const T& v, const FieldContext&) {
        const std::string name = EnumNames<T>::Name(v);
        if (!name.empty()) return name;
        return static_cast<long long>(v);
    }
};

template <int N>
struct VectorFieldTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Remap(V&, const RefRemap&) {}
    static bool Read(V& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        // A 3-vector also accepts [x, y] (z = 0), as rect transforms write anchored positions.
        if (!j.is_array() || (j.size() != N && !(N == 3 && j.size() == 2))) {
            return (error = "expected an array of " + std::to_string(N) + " numbers"), false;
        }
        // Starts at zero, so a 3-vector read from [3, 4] becomes (3, 4, 0). Filling a local keeps
        // v unchanged when a later element is not a number.
        V out{};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return (error = "expected numbers in the array"), false;
            out[static_cast<int>(i)] = j[i].get<float>();
        }
        v = out;
        return true;
    }
    static nlohmann::json Write(const V& v, const FieldContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldTraits<Vector2> : VectorFieldTraits<2> {};
template <>
struct FieldTraits<Vector3> : VectorFieldTraits<3> {};
template <>
struct FieldTraits<Vector4> : VectorFieldTraits<4> {};

template <>
struct FieldTraits<Color> {
    static void Remap(Color&, const RefRemap&) {}
    static bool Read(Color& v, const nlohmann::json& j, const FieldContext&, std::string& error) {
        if (j.is_string()) {
            if (auto c = Color::FromHex(j.get<std::string>())) {
                v = *c;
                return true;
            }
            return (error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""), false;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Alpha starts at 1, so three numbers give an opaque colour: [1, 0, 0] becomes (1, 0,
            // 0, 1). The numbers are not clamped.
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return (error = "expected numbers in the colour"), false;
                c[i] = j[i].get<float>();
            }
            v = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return (error = "expected a colour"), false;
    }
    // The four-number form is used even for a colour that was read from hex text.
    static nlohmann::json Write(const Color& v, const FieldContext&) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
};

// A reference is stored as the prefab id of a game object. For a component reference that is the
// object carrying it, and Read finds the component again by its type.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Remap(Ref<T>& v, const RefRemap& map) {
        auto it = map.find(v.Id());
        // Ids missing from the map stay as they are, so a reference to something outside the
        // copied tree keeps its target.
        if (it != map.end()) v.SetIdUnchecked(it->second);
    }
    static bool Read(Ref<T>& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            return (error = "expected {\"ref\": \"<id>\"} or null"), false;
        }
        const std::string id = j["ref"].get<std::string>();
        // Without a resolver every id counts as unknown, so only null can be read.
        GameObject* go = ctx.resolveObject ? ctx.resolveObject(id) : nullptr;
        if (!go) return (error = "dangling reference \"" + id + "\""), false;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else {
            // The search goes by T and takes the first match on the object; the "component" text
            // added by Write is not consulted.
            T* c = go->GetComponent<T>();
            if (!c) return (error = "object \"" + id + "\" has no component of the referenced type"), false;
            v = c;
        }
        return true;
    }
    static nlohmann::json Write(const Ref<T>& v, const FieldContext& ctx) {
        T* target = v.Get();
        // An empty reference and one whose target is gone are both written as null.
        if (!target) return nullptr;
        ObjectId objectId;
        if constexpr (std::is_same_v<T, GameObject>) {
            objectId = target->Id();
        } else {
            objectId = target->GetGameObject()->Id();
        }
        const std::string name = ctx.objectRefName ? ctx.objectRefName(objectId) : std::string();
        // An empty name means the target lies outside the prefab or no naming callback is set; the
        // reference is then written as null, since Read would have no id to resolve.
        if (name.empty()) return nullptr;
        nlohmann::json j{{"ref", name}};
        if constexpr (!std::is_same_v<T, GameObject>) j["component"] = target->TypeName();
        return j;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Remap(std::vector<T>& v, const RefRemap& map) {
        for (auto& e : v) FieldTraits<T>::Remap(e, map);
    }
    static bool Read(std::vector<T>& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (!j.is_array()) return (error = "expected a list"), false;
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            T e{};
            if (!FieldTraits<T>::Read(e, j[i], ctx, error)) {
                // Each level puts its index in front, so a bad number in a list of lists reads
                // "item 2: item 0: expected a number".
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
            out.push_back(std::move(e));
        }
        // The field is replaced only after every item was read, so one bad item leaves the old
        // list whole, and a good read replaces the list instead of appending to it.
        v = std::move(out);
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& v, const FieldContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, ctx));
        return a;
    }
};

}  // namespace engine
