#pragma once

namespace brenlow::game {

/// How the rate popup behaves (configuration field RateUsPopupLogic).
enum class RateGameScreenLogicTypes : int {
    Default = 0,  ///< the original popup
    Ver2 = 1,     ///< the second version
};

}  // namespace brenlow::game
