#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdOnScreen.h"
#include "EventPattern.h"

namespace quarrow {

/// The kinds of argument a scenario verb takes. Each kind reads one argument's text into a checked
/// value (`Parse`: none when the text is not of the kind) and says what it wants (`What`, for the
/// line "VERB: "TEXT" is not WHAT"). A verb's run receives the values, never the text.
class ScriptArgs {
public:
    /// Defaults of every kind: one word, required.
    struct Word {
        static constexpr bool kOptional = false;
        static constexpr bool kRest = false;  // true: the argument is the rest of the line, blanks and all
    };

    /// A duration: "90s", "30m", "24h", "7d" or plain seconds.
    struct Duration : Word {
        using Value = double;
        static constexpr const char* What = "a duration";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// The time limit of an until-verb, in seconds (units as for Duration).
    struct Limit : Word {
        using Value = double;
        static constexpr const char* What = "a number of seconds";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// A whole number from 0 up to 2^31 - 1.
    struct WholeNumber : Word {
        using Value = std::int64_t;
        static constexpr const char* What = "a whole number";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// A level number: a whole number from 1.
    struct LevelNumber : Word {
        using Value = int;
        static constexpr const char* What = "a level number";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// A screen fraction 0..1 (x from the left, y from the top).
    struct Fraction : Word {
        using Value = double;
        static constexpr const char* What = "a screen fraction 0..1";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// A forward move of the wall clock: "+" and a duration; the value is in seconds.
    struct ClockMove : Word {
        using Value = double;
        static constexpr const char* What = "a forward move like +90s, +30m, +24h, +7d";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// A file name without folders: letters, digits, '_', '-', '.', not starting with '.'.
    struct FileName : Word {
        using Value = std::string;
        static constexpr const char* What = "a plain file name (letters, digits, _ - .)";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// An object or preference name as written (any word).
    struct Name : Word {
        using Value = std::string;
        static constexpr const char* What = "a name";
        static std::optional<Value> Parse(std::string_view text) { return std::string(text); }
    };
    /// Free text: the rest of the line.
    struct Text : Word {
        static constexpr bool kRest = true;
        using Value = std::string;
        static constexpr const char* What = "a text";
        static std::optional<Value> Parse(std::string_view text) { return std::string(text); }
    };
    /// An expected preference: its text (the rest of the line), or none for the word "absent".
    struct PrefText : Word {
        static constexpr bool kRest = true;
        using Value = std::optional<std::string>;
        static constexpr const char* What = "a value or absent";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// An awaited call: "NAME" (an analytics event of any sink) or "SINK:NAME" (a call of one sink).
    struct EventName : Word {
        using Value = EventPattern;
        static constexpr const char* What =
            "NAME or SINK:NAME with SINK one of appmetrica, mediation, notifications, appsflyer, facebook, firebase";
        static std::optional<Value> Parse(std::string_view text);
        /// The sinks a scenario may name.
        static const std::vector<std::string>& Sinks();
    };
    /// A key by name: Escape, Space, Return, Backspace, a digit or a letter; the value is its key code.
    struct Key : Word {
        using Value = int;
        static constexpr const char* What = "a key (Escape, Space, Return, Backspace, 0-9, a-z)";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// "lose" or "gain"; true for gain.
    struct FocusChange : Word {
        using Value = bool;
        static constexpr const char* What = "lose or gain";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// "off" or "on"; true for on.
    struct Switch : Word {
        using Value = bool;
        static constexpr const char* What = "off or on";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// "down" or "up"; true for down.
    struct KeyMotion : Word {
        using Value = bool;
        static constexpr const char* What = "down or up";
        static std::optional<Value> Parse(std::string_view text);
    };
    /// An answer to the ad on screen: "watch", "cancel", "click" or "fail".
    struct AdAnswer : Word {
        using Value = AdOnScreen::Answer;
        static constexpr const char* What = "watch, cancel, click or fail";
        static std::optional<Value> Parse(std::string_view text);
    };

    /// A kind that may be left out at the end of the line; its value is then none.
    template <class K>
    struct Optional : Word {
        static constexpr bool kOptional = true;
        using Value = std::optional<typename K::Value>;
        static constexpr const char* What = K::What;
        static std::optional<Value> Parse(std::string_view text) {
            auto v = K::Parse(text);
            if (!v) return std::nullopt;
            return Value(std::move(*v));
        }
    };
};

}  // namespace quarrow
