/*
 * Lets a tester type a level number and play that level at once. Awake connects the buttons and
 * the field; the jump button and submitting the field both lead to JumpToEnteredLevel, which
 * checks the text with ParseLevel, stores the level and restarts play. OpenLevelEntry and
 * CloseLevelEntry switch the entry, its two extra buttons and the opener together, so these stay
 * in step. Start and OnDestroy add the panel to the back action router and take it out again.
 */
#include "debug/DebugPanel.h"

#include <cctype>
#include <charconv>

#include "ads/AdsManager.h"
#include "debug/DebugDisableOptionsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GamePlayController.h"
#include "game/state/GlobalGameData.h"
#include "ui/BackActionRouter.h"

namespace brenlow::debug {

using game::GlobalGameData;

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

void Show(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->GetGameObject()->SetActive(active);
}

}  // namespace

// Trims blanks, drops one leading plus sign and needs the rest to be a number to its last
// character. So " +12 " gives 12, "0" and "-5" give 1, and "12a" is refused.
std::optional<int> DebugPanel::ParseLevel(const std::string& entry, std::string& why) {
    std::size_t begin = 0, end = entry.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(entry[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(entry[end - 1]))) --end;
    const char* first = entry.data() + begin;
    const char* last = entry.data() + end;
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    int value = 0;
    const auto [at, error] = std::from_chars(first, last, value);
    // Digits too many for an int come back as out_of_range and are refused here with the numbers
    // that fit but exceed MaxLevelNumber.
    if (error == std::errc::result_out_of_range || (error == std::errc() && at == last && value > GlobalGameData::MaxLevelNumber)) {
        why = "the level entry \"" + entry + "\" is past the last level " + std::to_string(GlobalGameData::MaxLevelNumber);
        return std::nullopt;
    }
    // Parsing stops at the first character that does not belong, so "1.5" leaves `at` short of
    // `last`.
    if (error != std::errc() || at != last || first == last) {
        why = "the level entry \"" + entry + "\" is not a whole number";
        return std::nullopt;
    }
    return value >= 2 ? value : 1;
}

void DebugPanel::Awake() {
    if (engine::Button* b = DebugBtn.Get()) mDebugClick = b->onClick.Connect(this, &DebugPanel::OpenLevelEntry);
    if (engine::Button* b = restartBtn.Get()) mRestartClick = b->onClick.Connect(this, &DebugPanel::JumpToEnteredLevel);
    if (engine::Button* b = adDebugBtn.Get()) mAdDebugClick = b->onClick.Connect(this, &DebugPanel::OpenAdDebugger);
    if (engine::Button* b = DisableOptionsBtn.Get()) mOptionsClick = b->onClick.Connect(this, &DebugPanel::OpenOptions);
    if (engine::InputField* f = inputField.Get()) mSubmit = f->onSubmit.Connect(this, &DebugPanel::OnSubmit);
}

void DebugPanel::Start() {
    if (ui::BackActionRouter* router = ui::BackActionRouter::Current()) router->Register(this);
}

void DebugPanel::OnDestroy() {
    if (ui::BackActionRouter* router = ui::BackActionRouter::Current()) router->Unregister(this);
}

void DebugPanel::OnEnable() { CloseLevelEntry(); }

bool DebugPanel::OnBackAction() {
    // The hiding panel is checked first, so one back action closes one thing: with both open, the
    // level entry needs a second.
    if (DebugDisableOptionsPanel* panel = disableOptionsPanel.Get(); panel && panel->GetGameObject()->ActiveSelf()) {
        panel->GetGameObject()->SetActive(false);
        return true;
    }
    const engine::GameObject* entry = setLevelPanelGO.Get();
    // The entry stays active in itself while a parent is switched off, so the hierarchy is checked
    // too; false tells the caller that nothing was closed.
    if (!entry || !entry->ActiveSelf() || !GetGameObject()->ActiveInHierarchy()) return false;
    CloseLevelEntry();
    return true;
}

void DebugPanel::CloseLevelEntry() {
    Show(setLevelPanelGO, false);
    Show(adDebugBtn, false);
    Show(DisableOptionsBtn, false);
    if (engine::Button* b = DebugBtn.Get()) b->SetInteractable(true);
}

void DebugPanel::OpenLevelEntry() {
    Show(setLevelPanelGO, true);
    Show(adDebugBtn, true);
    Show(DisableOptionsBtn, true);
    // While the entry is open the opener is locked, so another click cannot overwrite the typed
    // number with the current level.
    if (engine::Button* b = DebugBtn.Get()) b->SetInteractable(false);
    if (engine::InputField* f = inputField.Get()) f->SetText(std::to_string(GlobalGameData::Level()));
}

void DebugPanel::OnSubmit(const std::string&) { JumpToEnteredLevel(); }

void DebugPanel::JumpToEnteredLevel() {
    engine::InputField* field = inputField.Get();
    // An empty field is ignored silently, while one holding only spaces goes on to ParseLevel and
    // is refused with a warning.
    if (!field || field->GetText().empty()) return;
    std::string why;
    const std::optional<int> level = ParseLevel(field->GetText(), why);
    if (!level) {
        engine::Log::Warning("[DebugPanel] " + why + "; nothing changes");
        return;
    }
    // The jump ends the level being played; between levels (fader, popups, an ad) there is none to
    // end, and a level stored now would be skipped or overwritten by the level loop.
    game::GamePlayController* play = gamePlayController.Get();
    if (!play || !play->IsPlaying()) {
        engine::Log::Warning("[DebugPanel] no level is being played, so none ends for the jump to level " +
                             std::to_string(*level) + "; nothing changes");
        return;
    }
    CloseLevelEntry();
    engine::Log::Info("[DebugPanel] jump to level " + std::to_string(*level));
    // Level and game state are both set before DebugRestart, so the restart already finds the new
    // values.
    GlobalGameData::DebugSetNewLevel(*level);
    GlobalGameData::CurrentGameState = game::GameStates::Other;
    play->DebugRestart();
}

void DebugPanel::OpenAdDebugger() { ads::AdsManager::ShowDebug(); }

void DebugPanel::OpenOptions() {
    if (DebugDisableOptionsPanel* panel = disableOptionsPanel.Get()) panel->GetGameObject()->SetActive(true);
}

}  // namespace brenlow::debug
