#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ScriptCommand.h"

namespace quarrow {

/// One row of the scenario verb table: the verb, its arguments (kinds from ScriptArgs), their check
/// (each argument read by its kind) and the run. `bind` checks a line's argument texts and returns the
/// run with the checked values bound, so a run never sees an argument's text.
struct ScenarioVerb {
    /// How a line's text after the verb splits into arguments.
    enum class Layout {
        Words,          ///< one argument a word
        RestOfLine,     ///< words, then the last argument is the rest of the line (blanks kept)
        TextThenLimit,  ///< the rest of the line is the text, but a trailing number is split off as the limit
    };

    std::string verb;
    Layout layout = Layout::Words;
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    /// Checks `args` (already counted against minArgs..maxArgs): the run with their values, or none
    /// with `why` = "VERB: "TEXT" is not WHAT".
    std::function<std::optional<ScriptAction>(const std::vector<std::string>& args, std::string& why)> bind;

    /// A row whose arguments are `Kinds...` and whose run is
    /// `bool run(ScenarioDriver&, std::string& why, const Kinds::Value&...)`.
    template <class... Kinds, class Run>
    static ScenarioVerb Make(std::string verb, Run run);

private:
    template <class K, class Slot>
    static bool ReadArg(const std::string& verb, const std::vector<std::string>& args, std::size_t i, Slot& slot, std::string& why);
    template <class... Kinds, class Run, std::size_t... I>
    static std::optional<ScriptAction> BindAll(const std::string& verb, const Run& run, const std::vector<std::string>& args,
                                               std::string& why, std::index_sequence<I...>);
    template <class... Kinds>
    static constexpr Layout LayoutOf();
};

template <class K, class Slot>
bool ScenarioVerb::ReadArg(const std::string& verb, const std::vector<std::string>& args, std::size_t i, Slot& slot,
                           std::string& why) {
    if (i >= args.size()) {
        if constexpr (K::kOptional) {
            slot.emplace();
            return true;
        } else {
            why = verb + ": argument " + std::to_string(i + 1) + " is missing";
            return false;
        }
    }
    auto value = K::Parse(args[i]);
    if (!value) {
        why = verb + ": \"" + args[i] + "\" is not " + K::What;
        return false;
    }
    slot.emplace(std::move(*value));
    return true;
}

template <class... Kinds, class Run, std::size_t... I>
std::optional<ScriptAction> ScenarioVerb::BindAll(const std::string& verb, const Run& run, const std::vector<std::string>& args,
                                                  std::string& why, std::index_sequence<I...>) {
    std::tuple<std::optional<typename Kinds::Value>...> slots;
    bool ok = true;
    ((ok = ok && ReadArg<Kinds>(verb, args, I, std::get<I>(slots), why)), ...);
    if (!ok) return std::nullopt;
    return ScriptAction([run, values = std::make_tuple(std::move(*std::get<I>(slots))...)](ScenarioDriver& driver, std::string& why) {
        return run(driver, why, std::get<I>(values)...);
    });
}

template <class... Kinds>
constexpr ScenarioVerb::Layout ScenarioVerb::LayoutOf() {
    constexpr std::size_t n = sizeof...(Kinds);
    constexpr bool rest[] = {Kinds::kRest..., false};
    constexpr bool optional[] = {Kinds::kOptional..., false};
    static_assert(((Kinds::kRest ? 1 : 0) + ... + 0) <= 1, "a verb takes at most one free text");
    if constexpr (n == 0) {
        return Layout::Words;
    } else if constexpr (rest[n - 1]) {
        return Layout::RestOfLine;
    } else if constexpr (n >= 2 && rest[n - 2]) {
        static_assert(optional[n - 1], "only an optional limit may follow a free text");
        return Layout::TextThenLimit;
    } else {
        static_assert(!(false || ... || Kinds::kRest), "a free text comes last, or just before an optional limit");
        return Layout::Words;
    }
}

template <class... Kinds, class Run>
ScenarioVerb ScenarioVerb::Make(std::string verb, Run run) {
    ScenarioVerb row;
    row.verb = verb;
    row.layout = LayoutOf<Kinds...>();
    row.minArgs = (std::size_t{0} + ... + (Kinds::kOptional ? std::size_t{0} : std::size_t{1}));
    row.maxArgs = sizeof...(Kinds);
    row.bind = [verb = std::move(verb), run = std::move(run)](const std::vector<std::string>& args, std::string& why) {
        return BindAll<Kinds...>(verb, run, args, why, std::index_sequence_for<Kinds...>{});
    };
    return row;
}

}  // namespace quarrow
