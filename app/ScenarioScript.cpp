#include "ScenarioScript.h"

#include <cmath>
#include <map>
#include <sstream>

namespace quarrow {

namespace {

struct Arity {
    std::size_t min;
    std::size_t max;
};

// Verbs whose last argument is free text (until-log) keep the rest of the line as one argument.
const std::map<std::string, Arity>& Verbs() {
    static const std::map<std::string, Arity> verbs{
        {"wait", {1, 1}},       {"frames", {1, 1}},      {"until-event", {1, 2}}, {"until-log", {1, 2}},
        {"until-level", {1, 2}}, {"tap", {1, 1}},         {"down", {2, 2}},        {"move", {2, 2}},
        {"up", {0, 0}},          {"solve", {0, 0}},       {"miss", {0, 0}},        {"focus", {1, 1}},
        {"pause", {0, 0}},       {"resume", {0, 0}},      {"clock", {1, 1}},       {"restart", {0, 0}},
        {"net", {1, 1}},         {"screenshot", {1, 1}},  {"expect-level", {1, 1}}, {"ad", {1, 1}},
    };
    return verbs;
}

bool SafeName(const std::string& s) {
    if (s.empty() || s.size() > 100) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return s.front() != '.';
}

std::string Fail(int line, const std::string& why) { return "script line " + std::to_string(line) + ": " + why; }

}  // namespace

std::optional<double> ScenarioScript::ParseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> ScenarioScript::ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double unit = 1;
    std::string number = text;
    switch (text.back()) {
    case 's': unit = 1; number.pop_back(); break;
    case 'm': unit = 60; number.pop_back(); break;
    case 'h': unit = 3600; number.pop_back(); break;
    case 'd': unit = 86400; number.pop_back(); break;
    default: break;
    }
    auto v = ParseNumber(number);
    if (!v || *v < 0) return std::nullopt;
    return *v * unit;
}

std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text, std::string& error) {
    ScenarioScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(line);
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!(words >> cmd.verb)) continue;
        auto verb = Verbs().find(cmd.verb);
        if (verb == Verbs().end()) {
            error = Fail(lineNo, "unknown command \"" + cmd.verb + "\"");
            return std::nullopt;
        }
        if (cmd.verb == "until-log") {
            // until-log TEXT [S]: the text may hold blanks; a trailing number is the limit.
            std::string rest;
            std::getline(words, rest);
            while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
            const std::size_t space = rest.rfind(' ');
            if (space != std::string::npos && ParseNumber(rest.substr(space + 1))) {
                cmd.args = {rest.substr(0, space), rest.substr(space + 1)};
            } else if (!rest.empty()) {
                cmd.args = {rest};
            }
        } else {
            std::string w;
            while (words >> w) cmd.args.push_back(w);
        }
        if (cmd.args.size() < verb->second.min || cmd.args.size() > verb->second.max) {
            error = Fail(lineNo, cmd.verb + " takes " + std::to_string(verb->second.min) +
                                     (verb->second.max != verb->second.min ? " to " + std::to_string(verb->second.max) : "") +
                                     " argument(s)");
            return std::nullopt;
        }
        auto need = [&](std::size_t i, bool ok, const char* what) {
            if (!ok) error = Fail(lineNo, cmd.verb + ": \"" + cmd.args[i] + "\" is not " + what);
            return ok;
        };
        const std::string& v = cmd.verb;
        bool ok = true;
        if (v == "wait") ok = need(0, ParseDuration(cmd.args[0]).has_value(), "a duration");
        if (v == "frames" || v == "expect-level") {
            auto n = ParseNumber(cmd.args[0]);
            ok = need(0, n && *n >= 0 && std::floor(*n) == *n, "a whole number");
        }
        if (v == "until-level") {
            auto n = ParseNumber(cmd.args[0]);
            ok = need(0, n && *n >= 1 && std::floor(*n) == *n, "a level number");
        }
        if ((v == "until-event" || v == "until-level" || v == "until-log") && ok && cmd.args.size() == 2) {
            ok = need(1, ParseDuration(cmd.args[1]).has_value(), "a number of seconds");
        }
        if (v == "down" || v == "move") {
            for (std::size_t i = 0; i < 2 && ok; ++i) {
                auto f = ParseNumber(cmd.args[i]);
                ok = need(i, f && *f >= 0 && *f <= 1, "a screen fraction 0..1");
            }
        }
        if (v == "focus") ok = need(0, cmd.args[0] == "lose" || cmd.args[0] == "gain", "lose or gain");
        if (v == "net") ok = need(0, cmd.args[0] == "off" || cmd.args[0] == "on", "off or on");
        if (v == "ad") ok = need(0, cmd.args[0] == "watch" || cmd.args[0] == "cancel" || cmd.args[0] == "click", "watch, cancel or click");
        if (v == "clock") {
            ok = need(0, cmd.args[0].size() > 1 && cmd.args[0][0] == '+' && ParseDuration(cmd.args[0].substr(1)).has_value(),
                      "a forward move like +90s, +30m, +24h, +7d");
        }
        if (v == "screenshot") ok = need(0, SafeName(cmd.args[0]), "a plain file name (letters, digits, _ - .)");
        if (!ok) return std::nullopt;
        script.mCommands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace quarrow
