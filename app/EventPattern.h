#pragma once

#include <string>

namespace quarrow {

/// A call that until-event waits for: with `sink` empty, an analytics event (call "event") named
/// `name` from any sink; otherwise a call of that sink whose event name, or whose call itself, is `name`
/// (`mediation:loaded`, `appmetrica:level_start`, `appmetrica:flush`).
struct EventPattern {
    std::string sink;
    std::string name;

    /// True when a delivered call (as events.jsonl writes it) is one this pattern waits for.
    bool Matches(const std::string& callSink, const std::string& call, const std::string& callName) const {
        if (sink.empty()) return call == "event" && callName == name;
        return callSink == sink && (callName == name || call == name);
    }
    /// The pattern as a script writes it.
    std::string Text() const { return sink.empty() ? name : sink + ":" + name; }
};

}  // namespace quarrow
