#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Names of an enumeration's values for prefabs and logs. Fill `Entries()` once, e.g. in the
/// component registration: `EnumNames<ItemTypes>::Set({{ItemTypes::Game, "Game"}, ...})`.
template <class E>
class EnumNames {
public:
    /// Replaces the value/name table.
    static void Set(std::vector<std::pair<E, std::string>> entries) { Table() = std::move(entries); }
    /// The name of a value ("" when unnamed).
    static std::string Name(E value) {
        for (const auto& [v, n] : Table()) {
            if (v == value) return n;
        }
        return {};
    }
    /// The value of a name.
    static std::optional<E> Parse(const std::string& name) {
        for (const auto& [v, n] : Table()) {
            if (n == name) return v;
        }
        return std::nullopt;
    }

private:
    static std::vector<std::pair<E, std::string>>& Table() {
        static std::vector<std::pair<E, std::string>> table;
        return table;
    }
};

}  // namespace engine
