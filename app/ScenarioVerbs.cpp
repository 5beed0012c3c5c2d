/*
 * Builds the table that maps each verb word to its argument kinds and to the lambda that carries
 * it out. The kinds have turned the text into typed values before a lambda runs, so the lambdas do
 * no parsing. A lambda works on the driver, on queued input or on engine-wide state, and returns
 * true, or false with the reason in `why`. The input verbs queue a change first and then run a
 * frame, so that the game gets to see it. The table is built on first use and shared by later
 * lookups.
 */
#include "ScenarioVerbs.h"

#include <string>

#include "AdOnScreen.h"
#include "ScenarioDriver.h"
#include "ScreenObjects.h"
#include "ScriptArgs.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequestManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"

using engine::Input;

namespace quarrow {

namespace {

using A = ScriptArgs;
using D = ScenarioDriver;
using S = std::string;

// Only a missing limit is replaced by the driver's default; a limit that is present is used as it
// stands.
double LimitOr(const std::optional<double>& limit) { return limit.value_or(ScenarioDriver::kDefaultLimit); }

// Screen fractions from the top-left to pointer pixels from the bottom-left.
engine::Vector2 FromFractions(double x, double y) {
    // Only y is flipped. On a screen of 1000 by 2000 pixels, (0.25, 0.1) becomes x = 250 and y =
    // 0.9 * 2000 = 1800.
    return {static_cast<float>(x * engine::Screen::Width()), static_cast<float>((1.0 - y) * engine::Screen::Height())};
}

// Level verbs call this before they touch the level hooks, which may still be unset. It asks for
// both hooks together, so a caller that passes may use either one.
bool ReportsLevel(const D& d, S& why) {
    if (d.Hooks().currentLevel && d.Hooks().levelAcceptsStrokes) return true;
    why = "the game does not report its level yet";
    return false;
}

// The hook is called when the command runs, not when the script is read, so the points come from
// the game as it stands at that moment. `verb` serves only the message for an unset hook.
bool Draw(D& d, S& why, const std::function<std::vector<engine::Vector2>()>& stroke, const char* verb) {
    if (!stroke) {
        why = std::string("the game offers no ") + verb + " stroke yet";
        return false;
    }
    return d.Stroke(stroke(), why);
}

// Serves both `down` and `move`: each queues a pressed pointer at the given place, so a `move`
// without an earlier `down` presses too. The frame run here gives each position a frame of its
// own.
bool PointerAt(D& d, double x, double y) {
    Input::QueuePointer(FromFractions(x, y), true);
    d.Frame();
    return true;
}

// One frame per change, so a press followed by a release spans two frames instead of falling into
// the same one.
bool PressKey(D& d, int key, bool down) {
    Input::QueueKey(key, down);
    d.Frame();
    return true;
}

// In each row the lambda's parameters after the driver and `why` must follow the listed kinds in
// order and match their Value types. An Optional kind arrives as a std::optional. Text and
// PrefText take the rest of the line, so nothing can follow them.
std::vector<ScenarioVerb> BuildTable() {
    return {
        ScenarioVerb::Make<A::Duration>("wait", [](D& d, S&, double seconds) {
            d.Wait(seconds);
            return true;
        }),
        ScenarioVerb::Make<A::WholeNumber>("frames", [](D& d, S&, std::int64_t n) {
            // A count of 0 runs no frame and still succeeds.
            for (std::int64_t i = 0; i < n; ++i) d.Frame();
            return true;
        }),
        ScenarioVerb::Make<A::EventName, A::Optional<A::Limit>>(
            "until-event", [](D& d, S& why, const EventPattern& event, const std::optional<double>& limit) {
                return d.WaitForEvent(event, LimitOr(limit), why);
            }),
        ScenarioVerb::Make<A::Text, A::Optional<A::Limit>>(
            "until-log", [](D& d, S& why, const S& text, const std::optional<double>& limit) { return d.WaitForLog(text, LimitOr(limit), why); }),
        ScenarioVerb::Make<A::LevelNumber, A::Optional<A::Limit>>(
            "until-level", [](D& d, S& why, int level, const std::optional<double>& limit) {
                // Tested once before the wait, because the conditions below call both hooks
                // without checking them.
                if (!ReportsLevel(d, why)) return false;
                const ScenarioHooks& h = d.Hooks();
                // The level has really started once it takes strokes and its start event has been sent.
                auto takesStrokes = [&] { return h.currentLevel() == level && h.levelAcceptsStrokes(); };
                // Waiting for level 5 ends only when the game reports 5, accepts strokes, and the
                // driver has 5 as the started level, all in the same poll.
                if (d.RunUntil([&] { return takesStrokes() && d.StartedLevel() == level; }, LimitOr(limit))) return true;
                const std::string within = " within " + ScenarioDriver::SecondsText(LimitOr(limit));
                // Asked again after the time ran out to tell the two failures apart: either only
                // the start event was lacking, or the level itself was not ready, in which case
                // the message names the level the game is on.
                if (takesStrokes())
                    why = "level " + std::to_string(level) + " takes strokes, but its level_start was not sent" + within;
                else
                    why = "level " + std::to_string(level) + " did not accept strokes" + within + " (the level is " +
                          std::to_string(h.currentLevel()) + ")";
                return false;
            }),
        ScenarioVerb::Make<A::Name, A::Optional<A::Limit>>(
            "until-visible", [](D& d, S& why, const S& name, const std::optional<double>& limit) {
                // Lives outside the condition so that the result of the latest look is still there
                // for the failure message.
                ScreenObjects::Check last;
                // Ready is required, not mere visibility: an object that is visible but locked or
                // covered keeps the wait going.
                if (d.RunUntil([&] { return (last = ScreenObjects::Look(name)).standing == ScreenObjects::Standing::Ready; }, LimitOr(limit)))
                    return true;
                why = last.why + " after " + ScenarioDriver::SecondsText(LimitOr(limit));
                return false;
            }),
        ScenarioVerb::Make<A::Name>("tap", [](D& d, S& why, const S& name) { return d.Tap(name, why); }),
        ScenarioVerb::Make<A::Fraction, A::Fraction>("down", [](D& d, S&, double x, double y) { return PointerAt(d, x, y); }),
        ScenarioVerb::Make<A::Fraction, A::Fraction>("move", [](D& d, S&, double x, double y) { return PointerAt(d, x, y); }),
        ScenarioVerb::Make<>("up", [](D& d, S&) {
            // The release is queued at the pointer's present position, which is why `up` takes no
            // coordinates.
            Input::QueuePointer(Input::PointerPosition(), false);
            d.Frame();
            return true;
        }),
        ScenarioVerb::Make<>("solve", [](D& d, S& why) { return Draw(d, why, d.Hooks().solveStroke, "solve"); }),
        ScenarioVerb::Make<>("miss", [](D& d, S& why) { return Draw(d, why, d.Hooks().missStroke, "miss"); }),
        ScenarioVerb::Make<A::KeyMotion, A::Key>("key", [](D& d, S&, bool down, int key) { return PressKey(d, key, down); }),
        // The platform's back action: on the desktop the Escape key, which the game sees as Escape and Back.
        ScenarioVerb::Make<>("back", [](D& d, S&) {
            const int escape = static_cast<int>(engine::KeyCode::Escape);
            // && runs its left side first, so the press comes before the release, and `back` takes
            // two frames.
            return PressKey(d, escape, true) && PressKey(d, escape, false);
        }),
        ScenarioVerb::Make<A::Name, A::Text>("type", [](D& d, S& why, const S& name, const S& text) { return d.Type(name, text, why); }),
        ScenarioVerb::Make<A::FocusChange>("focus", [](D&, S&, bool gain) {
            // Sent straight to the world with no frame run here; a script that needs the game to
            // move on afterwards has to follow with a verb that runs frames. The same holds for
            // `pause` and `resume`.
            engine::World::SendApplicationFocus(gain);
            return true;
        }),
        ScenarioVerb::Make<>("pause", [](D&, S&) {
            engine::World::SendApplicationPause(true);
            return true;
        }),
        ScenarioVerb::Make<>("resume", [](D&, S&) {
            engine::World::SendApplicationPause(false);
            return true;
        }),
        ScenarioVerb::Make<A::ClockMove>("clock", [](D&, S&, double seconds) {
            // The clock moves in one step and no frame runs here, so game code that checks the
            // time once a frame notices only when a later verb runs one.
            engine::Clock::AdvanceSeconds(seconds);
            return true;
        }),
        ScenarioVerb::Make<>("restart", [](D& d, S& why) { return d.Restart(why); }),
        ScenarioVerb::Make<A::Switch>("net", [](D&, S&, bool on) {
            engine::WebRequestManager::SetNetworkEnabled(on);
            return true;
        }),
        ScenarioVerb::Make<A::FileName>("screenshot", [](D& d, S& why, const S& name) { return d.Screenshot(name, why); }),
        ScenarioVerb::Make<A::WholeNumber>("expect-level", [](D& d, S& why, std::int64_t level) {
            // Unlike `until-level`, this takes a WholeNumber, so level 0 can be checked here
            // although it cannot be waited for.
            if (!ReportsLevel(d, why)) return false;
            const int now = d.Hooks().currentLevel();
            if (now == level) return true;
            why = "the level is " + std::to_string(now) + ", not " + std::to_string(level);
            return false;
        }),
        ScenarioVerb::Make<A::Name>("expect-visible", [](D&, S& why, const S& name) {
            // A single look with no waiting. It uses the same Ready test as `until-visible`, so a
            // visible object with a locked or covered button fails.
            const ScreenObjects::Check c = ScreenObjects::Look(name);
            if (c.standing == ScreenObjects::Standing::Ready) return true;
            why = c.why;
            return false;
        }),
        ScenarioVerb::Make<A::Name>("expect-hidden", [](D&, S& why, const S& name) {
            // Not the exact opposite of `expect-visible`: a locked or covered object is visible
            // and fails both checks. A name that no active UI object has passes here.
            if (!ScreenObjects::Look(name).Visible()) return true;
            why = "\"" + name + "\" is visible on screen";
            return false;
        }),
        ScenarioVerb::Make<A::Name, A::WholeNumber>("expect-count", [](D&, S& why, const S& name, std::int64_t n) {
            // World and UI objects both count, on screen or not. An expected count of 0 states
            // that no active object has the name.
            const int count = ScreenObjects::CountActive(name);
            if (count == n) return true;
            why = std::to_string(count) + " active object(s) named \"" + name + "\", not " + std::to_string(n);
            return false;
        }),
        ScenarioVerb::Make<A::Name, A::PrefText>("expect-pref", [](D&, S& why, const S& key, const std::optional<S>& want) {
            // Stays empty when the key is not in the store, which then equals the empty value
            // parsed from the word "absent". A key stored with an empty text is a different case
            // and does not match "absent".
            std::optional<S> stored;
            for (const engine::PlayerPrefs::Entry& e : engine::PlayerPrefs::AllEntries()) {
                if (e.key == key) stored = e.Text();
            }
            if (stored == want) return true;
            // The quotes keep a stored text apart from a missing key in the message, even if that
            // text is the word absent itself.
            auto text = [](const std::optional<S>& v) { return v ? "\"" + *v + "\"" : S("absent"); };
            why = "preference \"" + key + "\" is " + text(stored) + ", not " + text(want);
            return false;
        }),
        // The full-screen ad on screen: watched to its end and closed, closed early, clicked, or its display fails.
        ScenarioVerb::Make<A::AdAnswer>("ad", [](D& d, S& why, AdOnScreen::Answer answer) { return AdOnScreen::Give(d, answer, why); }),
    };
}

}  // namespace

// The static local is built once, on the first call, and is const afterwards. That keeps the row
// pointers handed out by Find valid while the program runs.
const std::vector<ScenarioVerb>& ScenarioVerbs::Table() {
    static const std::vector<ScenarioVerb> table = BuildTable();
    return table;
}

// Goes through the rows in order and compares the whole word, case included. The returned row
// belongs to the table, so the caller must not delete it.
const ScenarioVerb* ScenarioVerbs::Find(std::string_view verb) {
    for (const ScenarioVerb& row : Table()) {
        if (row.verb == verb) return &row;
    }
    return nullptr;
}

}  // namespace quarrow
