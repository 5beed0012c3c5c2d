#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "services/GDPRShowTypes.h"
#include "services/IConsentPopup.h"
#include "services/InterfaceRef.h"

namespace brenlow {

/// The privacy consent: whether the consent popup is needed and when, the player's answer, and
/// consent passed to the ad mediation. The mediation provider reports what the SDK found at its start
/// (SetNeedShowGDPR where consent applies or its state is unknown, SetAccepted where it does not); the
/// start-up waits for that at most ConsentWaitSeconds, then goes on with the state unknown, in which
/// nothing personalised is asked for. Consent is passed only for an answer the player gave or where
/// consent does not apply.
class GDPRManager : public engine::Behaviour {
public:
    /// Stored (1) once the player accepted, or the SDK said consent does not apply.
    static constexpr std::string_view SAVEDATA_GDPR_ACCEPTED = "savedata_gdpr_accepted";
    /// Stored (1) once the SDK said consent applies or its state is unknown.
    static constexpr std::string_view SAVEDATA_NEED_SHOW_GDPR = "savedata_need_show_gdpr";
    /// How long the start-up waits for the consent state.
    static constexpr double ConsentWaitSeconds = 5.0;

    /// The live instance, or null.
    static GDPRManager* s_instance;
    /// The consent state is settled (known, or given up waiting for).
    static bool Inited;

    /// The SDK found that consent applies or that its state is unknown: the popup is needed (an
    /// acceptance stored from an earlier run is passed on at once).
    static void SetNeedShowGDPR();
    /// The SDK found that consent does not apply: accepted (unless the popup was needed before), and
    /// consent is passed on.
    static void SetAccepted();
    /// Settles the state without knowing it (nothing is stored or passed on).
    static void SetAcceptedForNow();
    /// A routine that ends once the state is settled, or after ConsentWaitSeconds; then the game goes on
    /// with the state unknown (SetAcceptedForNow, one warning line).
    static engine::Routine WaitUntilInited();

    /// The consent step: `acceptRes` runs exactly once, true only when the player has accepted (now or
    /// before) or consent does not apply; false when the popup was put off, or the state is unknown.
    static void ShowGDPR(GDPRShowTypes showType, std::function<void(bool)> acceptRes);
    /// Makes the popup the topmost thing on screen; `done` runs when it is.
    static void SetGDPRCanvasToFirstCamera(std::function<void()> done);
    /// Registers the popup (the interface does, when it is built).
    static void SetConsentPopup(services::IConsentPopup* popup);
    /// The registered popup, or null.
    static services::IConsentPopup* ConsentPopup() { return sPopup.Get(); }
    /// Forgets the settled state and the popup (tests, a new run).
    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void PassConsent();
    static inline services::InterfaceRef<services::IConsentPopup> sPopup;
};

}  // namespace brenlow
