/*
 * Turns the command line into a LaunchOptions value. Parse walks the arguments once from left to
 * right, storing each option as it meets it, and checks combinations only after the loop, so the
 * order of options does not matter to those checks. The first bad argument ends the parse with no
 * result and a one-line message in error. Nothing is printed here: the caller gets the usage text
 * from Usage and the message from error.
 */
#include "LaunchOptions.h"

#include <charconv>
#include <stdexcept>

namespace quarrow {

namespace {

// Succeeds only if the whole text is one number that fits T. "12x" stops with p before end, an
// empty text and an overflowing number set ec, and from_chars skips no leading spaces and accepts
// no plus sign.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

const char* LaunchOptions::Usage() {
    return "usage: quarrow [--headless] [--dev] [--data-dir DIR] [--out DIR] [--settings FILE] [--sdk FILE] [--seed N]\n"
           "               [--clock ISO8601-UTC] [--tz-offset MINUTES] [--render-all]\n"
           "               [--script FILE | --autoplay N [--autoplay-skill P] | --frames N | --seconds S]\n"
           "       quarrow --version | --help\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value that follows the current option. It captures i by reference and moves
        // it on, so the loop does not read the value as an option of its own.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The next argument is taken as it stands, even with a leading dash, which lets
            // --tz-offset -300 through.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--render-all") {
            o.renderAll = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag is set and parsing goes on, so a bad argument after --help still makes
            // the whole parse fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--out") {
            if (!value(o.outDir)) return std::nullopt;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return std::nullopt;
        } else if (a == "--sdk") {
            if (!value(o.sdkFile)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t seed = 0;
            // The comma expression sets error first and then yields nullopt as the return value;
            // the checks below use the same form. As seed is unsigned, from_chars refuses a minus
            // sign, so "-1" ends here.
            if (!ParseNumber(v, seed)) return (error = "--seed wants a whole number, not \"" + v + "\""), std::nullopt;
            o.seed = seed;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            o.clock = v;
        } else if (a == "--tz-offset") {
            if (!value(v)) return std::nullopt;
            int minutes = 0;
            // Both ends are allowed: 24 * 60 is 1440, so -1440 and 1440 pass and 1441 does not.
            if (!ParseNumber(v, minutes) || minutes < -24 * 60 || minutes > 24 * 60) {
                return (error = "--tz-offset wants minutes between -1440 and 1440, not \"" + v + "\""), std::nullopt;
            }
            o.tzOffsetMinutes = minutes;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is a valid count; only negative numbers and text that is not wholly a number
            // are refused.
            if (!ParseNumber(v, o.frames) || o.frames < 0) return (error = "--frames wants a count, not \"" + v + "\""), std::nullopt;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            try {
                std::size_t used = 0;
                o.seconds = std::stod(v, &used);
                // stod stops quietly at the first character it cannot use, so used is compared
                // with the length: "5s" gives used 1 against size 2. The throw joins stod's own
                // exceptions, for no number or one out of range, in the single handler below.
                if (used != v.size() || o.seconds < 0) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                return (error = "--seconds wants a number of seconds, not \"" + v + "\""), std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.autoplay) || o.autoplay < 0) return (error = "--autoplay wants a number of levels, not \"" + v + "\""), std::nullopt;
        } else if (a == "--autoplay-skill") {
            if (!value(v)) return std::nullopt;
            try {
                std::size_t used = 0;
                o.autoplaySkill = std::stod(v, &used);
                // The range is written as a negated "inside" test so that NaN, which stod accepts
                // and which fails every comparison, is refused too. 0 is refused and 1 is allowed.
                if (used != v.size() || !(o.autoplaySkill > 0.0 && o.autoplaySkill <= 1.0)) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                return (error = "--autoplay-skill wants a chance above 0 and at most 1, not \"" + v + "\""), std::nullopt;
            }
        } else if (a == "--run") {
            if (!value(v)) return std::nullopt;
            // A negative number parses but is refused, with the same message as text that is no
            // number.
            if (!ParseNumber(v, o.run) || o.run < 0) return (error = "--run wants a whole number"), std::nullopt;
        } else if (a == "--resume-at") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.resumeAt)) return (error = "--resume-at wants a whole number"), std::nullopt;
        } else if (a == "--seconds-before") {
            if (!value(v)) return std::nullopt;
            try {
                o.secondsBefore = std::stod(v);
            } catch (const std::exception&) {
                return (error = "--seconds-before wants a number"), std::nullopt;
            }
        } else {
            // Every argument must be a known option or the value of one, so a stray word or a
            // misspelled option stops the parse instead of being ignored.
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // These checks wait until the loop is done because either option may come first. The test is
    // >= 0, so --autoplay 0 conflicts with a script as well.
    if (!o.scriptFile.empty() && o.autoplay >= 0) return (error = "--script and --autoplay exclude each other"), std::nullopt;
    // An accepted skill is above 0, so a positive value here means that one was given.
    if (o.autoplaySkill > 0 && o.autoplay < 0) return (error = "--autoplay-skill goes with --autoplay"), std::nullopt;
    return o;
}

}  // namespace quarrow
