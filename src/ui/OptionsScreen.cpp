/*
 * Builds the settings popup and ties its switches to the stored settings. Build lays out three
 * toggle columns from SettingsSwitches, the privacy link and the close button, and OnPopupCreated
 * connects the privacy click. Each Show reads the switch values from GlobalGameData again before
 * it hands over to ClosablePopup::Show. Of the switches, only vibration gets a change handler
 * here, which reports the change and stores it.
 */
#include "ui/OptionsScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "ui/PublishedPages.h"
#include "ui/SettingsSwitches.h"
#include "ui/ToggleBtn.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using game::GlobalGameData;
using Analytics = analytics::gameevents::GameEventsAnalyticsManager;
using L = UILayout;
using S = UIStyle;

// The distance between column centres; each column is 8 narrower, 232, which leaves a gap of 8
// between neighbours.
constexpr float kColumn = 240;
constexpr float kRound = 176;

// One face of a switch column: the round button with the state's icon.
engine::Button* Face(engine::GameObject* column, const char* name, const std::string& icon) {
    // Pivoted in its middle, so its press shrinks it about its centre.
    engine::GameObject* face =
        L::Node(column->GetTransform(), name, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -kRound / 2}, {kRound, kRound});
    return L::RoundButton(face, icon, 112);
}

}  // namespace

OptionsScreen* OptionsScreen::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<OptionsScreen>(canvas, object, {888, 760}, window);
    L::PopupTitle(window, L::Loca("key_settings_title"), 136);
    const auto& rows = SettingsSwitches::All();
    // Paired with the rows by index alone, so SettingsSwitches::All must hold at least three
    // entries in the order sound, music, vibration. A different order there would put a stored
    // value under the wrong icon and caption.
    engine::Ref<ToggleBtn>* fields[] = {&screen->soundsToggle, &screen->musicToggle, &screen->vibroToggle};
    for (int i = 0; i < 3; ++i) {
        const SettingsSwitches::Switch& s = rows[static_cast<std::size_t>(i)];
        // The x offsets come out as -240, 0 and 240, which centres the middle column. The height
        // is 176 + 64 = 240: the face fills the top 176 and the label the bottom 56, with 8
        // between them.
        engine::GameObject* column = L::Node(window->GetTransform(), s.object, {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                             {float(i - 1) * kColumn, 200}, {kColumn - 8, kRound + 64});
        auto* toggle = column->AddComponent<ToggleBtn>();
        toggle->OnBtn = Face(column, "OnBtn", s.iconOn);
        toggle->OffBtn = Face(column, "OffBtn", s.iconOff);
        engine::GameObject* label = L::Node(column->GetTransform(), "Label", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 56});
        L::Label(label, S::BodyFont(), S::kSmallSize, S::Muted(), engine::TextAnchor::MiddleCenter, L::Loca(s.captionKey));
        *fields[i] = toggle;
    }
    engine::GameObject* privacy = L::Node(window->GetTransform(), "PrivacyButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 120},
                                          {520, 80});
    L::Solid(privacy, {1, 1, 1, 0}, true);
    auto* privacyBtn = privacy->AddComponent<engine::Button>();
    // The label is the target graphic rather than the background, which is drawn with alpha 0 and
    // only gives the link its 520 by 80 area.
    privacyBtn->targetGraphic = L::Label(L::Stretch(privacy->GetTransform(), "Label"), S::BoldFont(), S::kSmallSize,
                                         S::Primary(), engine::TextAnchor::MiddleCenter, L::Loca("key_settings_privacy"));
    screen->policyPrivacyBtn = L::PressFeedback(privacyBtn);
    screen->closeBtn = L::CloseButton(window);
    return screen;
}

void OptionsScreen::OnPopupCreated() {
    if (engine::Button* b = policyPrivacyBtn.Get()) mPrivacyClick = b->onClick.Connect(this, &OptionsScreen::openPrivacy);
}

void OptionsScreen::Show(Action complete) {
    // Reported on every call, before any switch is touched; OnCloseClick sends the matching close
    // event.
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::settings, Analytics::PopupShowStatus::show);
    if (engine::GameObject* debug = debugPanel.Get()) debug->SetActive(false);
    // Sound and music show what is stored (a locked switch keeps its face, so it is unlocked to be set);
    // only vibration can be changed here.
    for (auto [toggle, value] : {std::pair{soundsToggle.Get(), GlobalGameData::SoundsEnabled()},
                                 std::pair{musicToggle.Get(), GlobalGameData::MusicEnabled()}}) {
        // A switch that is not assigned is skipped, and the other one is still updated.
        if (!toggle) continue;
        toggle->Deactivate(false);
        toggle->SetValue(value);
        toggle->Deactivate(true);
    }
    if (ToggleBtn* vibro = vibroToggle.Get()) {
        // The handler is off while the stored value is loaded, so an event raised by SetValue is
        // not reported and stored as a player's change. Disconnecting first also keeps repeated
        // shows from adding a second connection.
        mVibroChanged.Disconnect();
        vibro->SetValue(GlobalGameData::VibroEnabled());
        mVibroChanged = vibro->OnValueChangedEvent.Connect(this, &OptionsScreen::onVibroChanged);
    }
    // Comes last, so the switches already hold their stored values when the popup is shown.
    ClosablePopup::Show(std::move(complete));
}

void OptionsScreen::onVibroChanged(bool on) {
    Analytics::SendEvent__settings(Analytics::SettingsTypes::vibro, on ? Analytics::SettingsStatus::on : Analytics::SettingsStatus::off);
    GlobalGameData::SetVibroEnabled(on);
}

// Sends the close event and then hides the popup, passing no completion of its own to hideScreen.
void OptionsScreen::OnCloseClick() {
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::settings, Analytics::PopupShowStatus::close);
    hideScreen(nullptr);
}

void OptionsScreen::openPrivacy() { PublishedPages::OpenPrivacyPolicy("OptionsScreen"); }

}  // namespace brenlow::ui
