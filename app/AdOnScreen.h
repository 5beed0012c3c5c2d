#pragma once

#include <string>

namespace quarrow {

class ScenarioDriver;

/// The full-screen ad on screen as a player meets it: the mediation SDK's ad view (countdown,
/// "AdClickThrough", "AdCloseButton") or the fake provider's placeholder. The scenario verb `ad` and
/// the autoplay bot answer it through real taps on its buttons; only a display failure, which no
/// player can cause, is asked of the view itself.
class AdOnScreen {
public:
    /// What is done with the ad.
    enum class Answer {
        Watch,   ///< it runs to its end, then it is closed
        Cancel,  ///< it is closed before its end
        Click,   ///< its click-through is pressed; it stays up
        Fail,    ///< its display fails
    };
    /// How long an answer waits for an ad to come up.
    static constexpr double kComeUpSeconds = 10.0;

    /// True while an ad is on screen.
    static bool Up();
    /// Waits (at most kComeUpSeconds) for an ad, then answers it; false with `why` when none came up
    /// or the ad cannot take the answer.
    static bool Give(ScenarioDriver& driver, Answer answer, std::string& why);
};

}  // namespace quarrow
