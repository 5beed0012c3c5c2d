/*
 * Turns the text of one script argument into a typed value, or into none when the text does not
 * fit its kind. Numbers and durations are read by ScenarioScript, and the kinds here add their own
 * range and form checks. Parsing looks only at the text, never at the running game, so a script
 * can be checked before it runs.
 */
#include "ScriptArgs.h"

#include <cmath>

#include "ScenarioScript.h"
#include "engine/input/KeyCode.h"

namespace quarrow {

namespace {

// The upper bound is 2^31 - 1, so LevelNumber can cast the result to int without overflow. The
// floor test refuses 2.5, whose floor is 2, and also NaN, which slips past both range comparisons.
std::optional<double> Whole(std::string_view text, double min) {
    const auto n = ScenarioScript::ParseNumber(std::string(text));
    if (!n || *n < min || *n > 2147483647.0 || std::floor(*n) != *n) return std::nullopt;
    return n;
}

}  // namespace

std::optional<double> ScriptArgs::Duration::Parse(std::string_view text) { return ScenarioScript::ParseDuration(std::string(text)); }

std::optional<double> ScriptArgs::Limit::Parse(std::string_view text) { return ScenarioScript::ParseDuration(std::string(text)); }

std::optional<std::int64_t> ScriptArgs::WholeNumber::Parse(std::string_view text) {
    const auto n = Whole(text, 0);
    if (!n) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

std::optional<int> ScriptArgs::LevelNumber::Parse(std::string_view text) {
    const auto n = Whole(text, 1);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> ScriptArgs::Fraction::Parse(std::string_view text) {
    const auto f = ScenarioScript::ParseNumber(std::string(text));
    // Both ends are allowed, so 0 and 1 name the very edges of the screen.
    if (!f || *f < 0 || *f > 1) return std::nullopt;
    return f;
}

std::optional<double> ScriptArgs::ClockMove::Parse(std::string_view text) {
    // The sign is required, and a lone "+" is too short. For "+90s" the part handed on is "90s".
    if (text.size() < 2 || text.front() != '+') return std::nullopt;
    return ScenarioScript::ParseDuration(std::string(text.substr(1)));
}

std::optional<std::string> ScriptArgs::FileName::Parse(std::string_view text) {
    // Refusing a leading dot rules out "." and "..", and the character test below lets no slash
    // through, so the result cannot name another folder. A name of 100 characters still passes.
    if (text.empty() || text.size() > 100 || text.front() == '.') return std::nullopt;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return std::nullopt;
    }
    return std::string(text);
}

// The outer optional tells whether the text is accepted, which it is for any text here. The inner
// one is the value: empty means that the key must not be stored.
std::optional<std::optional<std::string>> ScriptArgs::PrefText::Parse(std::string_view text) {
    if (text == "absent") return std::optional<std::string>();
    return std::optional<std::string>(std::string(text));
}

const std::vector<std::string>& ScriptArgs::EventName::Sinks() {
    static const std::vector<std::string> sinks{"appmetrica", "mediation", "notifications", "appsflyer", "facebook", "firebase",
                                                 "vibration"};
    return sinks;
}

std::optional<EventPattern> ScriptArgs::EventName::Parse(std::string_view text) {
    // Splits at the first colon, so later ones stay in the name: "firebase:a:b" gives the sink
    // "firebase" and the name "a:b". Without a colon the sink is left empty and the list of sinks
    // is not consulted.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return EventPattern{"", std::string(text)};
    EventPattern v{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
    if (v.name.empty()) return std::nullopt;
    // An unknown sink is refused while the script is read, instead of becoming a wait that could
    // not be met.
    for (const std::string& sink : Sinks()) {
        if (sink == v.sink) return v;
    }
    return std::nullopt;
}

std::optional<int> ScriptArgs::Key::Parse(std::string_view text) {
    using engine::KeyCode;
    struct Named {
        std::string_view name;
        KeyCode code;
    };
    static constexpr Named kNamed[] = {
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return}, {"Backspace", KeyCode::Backspace}};
    for (const Named& k : kNamed) {
        if (text == k.name) return static_cast<int>(k.code);
    }
    if (text.size() != 1) return std::nullopt;
    const char c = text.front();
    // Digits and letters use their character value as key code: "7" gives 55, and both "a" and "A"
    // give 97.
    if (c >= '0' && c <= '9') return static_cast<int>(c);
    if (c >= 'a' && c <= 'z') return static_cast<int>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A' + 'a');  // the key, not the character it types
    return std::nullopt;
}

std::optional<bool> ScriptArgs::FocusChange::Parse(std::string_view text) {
    // Any other word, "Gain" included, gives none rather than false, so a misspelt word is not
    // taken for "lose". Switch and KeyMotion work the same way.
    if (text == "lose" || text == "gain") return text == "gain";
    return std::nullopt;
}

std::optional<bool> ScriptArgs::Switch::Parse(std::string_view text) {
    if (text == "off" || text == "on") return text == "on";
    return std::nullopt;
}

std::optional<bool> ScriptArgs::KeyMotion::Parse(std::string_view text) {
    if (text == "down" || text == "up") return text == "down";
    return std::nullopt;
}

std::optional<AdOnScreen::Answer> ScriptArgs::AdAnswer::Parse(std::string_view text) {
    using A = AdOnScreen::Answer;
    if (text == "watch") return A::Watch;
    if (text == "cancel") return A::Cancel;
    if (text == "click") return A::Click;
    if (text == "fail") return A::Fail;
    return std::nullopt;
}

}  // namespace quarrow
