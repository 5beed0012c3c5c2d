/*
 * Decides whether the player must be asked for consent and passes a positive answer to the ad
 * mediation. SetNeedShowGDPR, SetAccepted or the timeout in WaitUntilInited settles Inited, which
 * only ends the start-up wait. ShowGDPR does not look at Inited: it works from the two stored
 * keys, the level and the registered popup, so a report must have stored its key before the popup
 * can be offered.
 */
#include "services/GDPRManager.h"

#include <memory>
#include <string>

#include "ads/ApplovinMaxAdsProvider.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/Time.h"
#include "game/state/GlobalGameData.h"

namespace brenlow {

GDPRManager* GDPRManager::s_instance = nullptr;
bool GDPRManager::Inited = false;

namespace {

// Only the key's presence counts, not its value.
bool Stored(std::string_view key) { return engine::PlayerPrefs::HasKey(std::string(key)); }

void Store(std::string_view key) {
    engine::PlayerPrefs::SetInt(std::string(key), 1);
    engine::PlayerPrefs::Save();
}

}  // namespace

void GDPRManager::Awake() { s_instance = this; }

void GDPRManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void GDPRManager::Reset() {
    Inited = false;
    sPopup = {};
}

void GDPRManager::SetConsentPopup(services::IConsentPopup* popup) { sPopup = services::InterfaceRef<services::IConsentPopup>(popup); }

void GDPRManager::PassConsent() { ads::ApplovinMaxAdsProvider::SetConsent(true); }

void GDPRManager::SetNeedShowGDPR() {
    Store(SAVEDATA_NEED_SHOW_GDPR);
    // A player who accepted in an earlier run has answered already: the ads that load now may use it.
    if (Stored(SAVEDATA_GDPR_ACCEPTED)) PassConsent();
    Inited = true;
}

void GDPRManager::SetAccepted() {
    // With the need-show key left by an earlier report, acceptance is not stored, so ShowGDPR
    // still goes on to the popup decision.
    if (!Stored(SAVEDATA_NEED_SHOW_GDPR)) Store(SAVEDATA_GDPR_ACCEPTED);
    PassConsent();
    Inited = true;
}

void GDPRManager::SetAcceptedForNow() { Inited = true; }

engine::Routine GDPRManager::WaitUntilInited() {
    // The deadline is in real time: a wait begun at 12 s gives up at 17 s.
    const double end = engine::Time::RealtimeSinceStartup() + ConsentWaitSeconds;
    auto settled = [end] { return Inited || engine::Time::RealtimeSinceStartup() >= end; };
    co_await engine::WaitUntil(settled);
    // A state settled in the same frame as the deadline wins over the timeout.
    if (Inited) co_return;
    engine::Log::Warning("[GDPRManager] the consent state is still unknown after " + std::to_string(static_cast<int>(ConsentWaitSeconds)) +
                         " s; the game goes on without personalised ads");
    SetAcceptedForNow();
}

void GDPRManager::SetGDPRCanvasToFirstCamera(std::function<void()> done) {
    // Without a popup `done` still runs, so the caller's flow does not stall.
    if (services::IConsentPopup* popup = sPopup.Get()) {
        popup->BringToFront(std::move(done));
    } else if (done) {
        done();
    }
}

void GDPRManager::ShowGDPR(GDPRShowTypes showType, std::function<void(bool)> acceptRes) {
    // Holds acceptRes by reference, so it may be used only before acceptRes is moved away below.
    auto answer = [&acceptRes](bool accepted) {
        if (acceptRes) acceptRes(accepted);
    };
    if (Stored(SAVEDATA_GDPR_ACCEPTED)) {
        PassConsent();
        return answer(true);
    }
    // Nothing stored: the SDK never said whether consent applies. Without an answer nothing
    // personalised is asked for, and nobody has accepted anything.
    if (!Stored(SAVEDATA_NEED_SHOW_GDPR)) return answer(false);

    const bool onFinishLevel1 = game::GlobalGameData::GDPRPopupShowOnFinishLevel1();
    const int level = game::GlobalGameData::Level();
    bool show = true;
    // With onFinishLevel1 set, a start on level 1 puts the popup off and finishing a level offers
    // it while the level is below 2; a start on level 3 offers it at once. With it unset, only the
    // game start offers it.
    switch (showType) {
        case GDPRShowTypes::OnFinishLevel: show = onFinishLevel1 && level < 2; break;
        case GDPRShowTypes::OnGameStart: show = !onFinishLevel1 || level != 1; break;
    }
    // Put off for now: the player has not accepted.
    if (!show) return answer(false);

    services::IConsentPopup* popup = sPopup.Get();
    if (!popup) {
        engine::Log::Error("[GDPRManager] the consent popup is missing; consent stays unknown");
        return answer(false);
    }
    // Shared because both nested callbacks need the one callable, and std::function copies what it
    // holds.
    auto callback = std::make_shared<std::function<void(bool)>>(std::move(acceptRes));
    SetGDPRCanvasToFirstCamera([callback] {
        // Looked up again, as the popup may have been destroyed before BringToFront reported back.
        services::IConsentPopup* shown = sPopup.Get();
        if (!shown) {
            if (*callback) (*callback)(false);
            return;
        }
        shown->Show([callback](bool accepted) {
            // A refusal stores nothing, so a later ShowGDPR can offer the popup again.
            if (accepted) {
                Store(SAVEDATA_GDPR_ACCEPTED);
                PassConsent();
            }
            if (*callback) (*callback)(accepted);
        });
    });
}

// The engine's reset (tests, tools) forgets the consent state and the popup.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&GDPRManager::Reset);

}  // namespace brenlow
