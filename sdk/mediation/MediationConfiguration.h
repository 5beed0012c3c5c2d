#pragma once

#include <string>
#include <string_view>

namespace sdk {

/// What the mediation SDK reports once it has started.
struct MediationConfiguration {
    /// Whether the player must be asked for consent before ads are personalised.
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    /// The player's country (two upper-case letters).
    std::string countryCode;

    /// "unknown", "applies" or "does_not_apply".
    static constexpr std::string_view StateName(ConsentDialogState state) {
        switch (state) {
            case ConsentDialogState::Applies: return "applies";
            case ConsentDialogState::DoesNotApply: return "does_not_apply";
            case ConsentDialogState::Unknown: return "unknown";
        }
        return "unknown";
    }
};

}  // namespace sdk
