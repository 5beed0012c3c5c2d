#pragma once

namespace brenlow {

/// The kinds of reward pictures the flying-objects emitter throws; numbers are fixed.
enum class ThrowObjectType : int {
    Star = 0,          ///< a star
    Exp = 1,           ///< experience
    MoneySilver = 2,   ///< a silver coin
    MoneyGold = 3,     ///< a gold coin
    Flash = 4,         ///< a lightning flash
    Energy = 5,        ///< energy
    KarmaBad = 6,      ///< bad karma
    KarmaNeutral = 7,  ///< neutral karma
    KarmaGood = 8,     ///< good karma
};

/// Number of ThrowObjectType values.
inline constexpr int ThrowObjectTypeCount = 9;

}  // namespace brenlow
