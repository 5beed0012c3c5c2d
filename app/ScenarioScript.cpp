/*
 * Turns script text into commands that are ready to run. Parse takes one line at a time, cuts the
 * comment, looks the first word up in the verb table, splits the rest by that row's layout, checks
 * the count and then binds the values. The count check must precede the bind, which expects
 * arguments already within the row's range. The first bad line rejects the whole script, so
 * nothing runs from a partly valid one.
 */
#include "ScenarioScript.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "ScenarioVerbs.h"

namespace quarrow {

namespace {

std::string Fail(int line, const std::string& why) { return "script line " + std::to_string(line) + ": " + why; }

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The next word of `rest` (moving `rest` past it); empty at the end.
std::string NextWord(std::string_view& rest) {
    while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && !Blank(rest[n])) ++n;
    std::string word(rest.substr(0, n));
    rest.remove_prefix(n);
    return word;
}

// The arguments of a line after its verb, split as the verb's row says.
std::vector<std::string> SplitArgs(const ScenarioVerb& row, std::string_view rest) {
    std::vector<std::string> args;
    switch (row.layout) {
    case ScenarioVerb::Layout::Words:
        // Surplus words are kept rather than dropped, so that the count check in Parse can reject
        // the line.
        for (std::string w = NextWord(rest); !w.empty(); w = NextWord(rest)) args.push_back(std::move(w));
        break;
    case ScenarioVerb::Layout::RestOfLine:
        // With maxArgs 2, "box hello  world" gives "box" and "hello  world", inner blanks intact.
        // Writing i + 1 < maxArgs avoids the unsigned wrap that maxArgs - 1 would have at 0.
        for (std::size_t i = 0; i + 1 < row.maxArgs; ++i) {
            std::string w = NextWord(rest);
            if (w.empty()) break;
            args.push_back(std::move(w));
        }
        if (std::string text = Trimmed(rest); !text.empty()) args.push_back(std::move(text));
        break;
    case ScenarioVerb::Layout::TextThenLimit: {
        // TEXT [S]: the text may hold blanks; a trailing number is the limit.
        const std::string text = Trimmed(rest);
        std::size_t space = text.size();
        while (space > 0 && !Blank(text[space - 1])) --space;
        // For "level start 30" space is 12, giving "level start" and "30". A lone "30" has space 0
        // and stays the text, and "start 30s" stays whole because ParseNumber takes no unit.
        if (space > 0 && ScenarioScript::ParseNumber(text.substr(space))) {
            args = {Trimmed(std::string_view(text).substr(0, space)), text.substr(space)};
        } else if (!text.empty()) {
            args = {text};
        }
        break;
    }
    }
    return args;
}

}  // namespace

std::optional<double> ScenarioScript::ParseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "12abc" is caught by the length
        // test; it also accepts "inf" and "nan", which the finite test refuses.
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        // stod throws both when there is no number and when the value is out of range.
        return std::nullopt;
    }
}

std::optional<double> ScenarioScript::ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double unit = 1;
    std::string number = text;
    // "1.5h" becomes 1.5 * 3600 = 5400. A bare "h" leaves an empty number, which ParseNumber
    // rejects.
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
        // getline leaves the carriage return of a Windows line ending, and Blank does not count it
        // as a blank.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string_view rest(raw);
        // The cut comes before any splitting, so a # inside a text argument also starts a comment.
        rest = rest.substr(0, rest.find('#'));
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.verb = NextWord(rest);
        // Blank and comment lines are counted in lineNo but add no command, so a command's index
        // and its line number differ.
        if (cmd.verb.empty()) continue;
        const ScenarioVerb* row = ScenarioVerbs::Find(cmd.verb);
        if (!row) {
            error = Fail(lineNo, "unknown command \"" + cmd.verb + "\"");
            return std::nullopt;
        }
        cmd.args = SplitArgs(*row, rest);
        if (cmd.args.size() < row->minArgs || cmd.args.size() > row->maxArgs) {
            error = Fail(lineNo, cmd.verb + " takes " + std::to_string(row->minArgs) +
                                     (row->maxArgs != row->minArgs ? " to " + std::to_string(row->maxArgs) : "") + " argument(s)");
            return std::nullopt;
        }
        std::string why;
        auto run = row->bind(cmd.args, why);
        if (!run) {
            error = Fail(lineNo, why);
            return std::nullopt;
        }
        cmd.run = std::move(*run);
        script.mCommands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace quarrow
