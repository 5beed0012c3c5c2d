#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlayerScreensFixture.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuery.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "engine/render/Screen.h"
#include "ui/OptionsScreen.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsSlidePanel.h"
#include "ui/SettingsSwitches.h"
#include "ui/ToggleBtn.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::ui::SettingsPanel;
using brenlow::ui::ToggleBtn;
using States = SettingsPanel::States;

// The main canvas as the player meets it, with its settings panel.
class SettingsPanelTest : public quarrow::test::PlayerScreensFixture {
protected:
    void SetUp() override {
        PlayerScreensFixture::SetUp();
        panel = parts.Get<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
    }
    void TapGear() { TapAt(parts.settingsButton->GetGameObject()); }
    void Open() {
        TapGear();
        Play(0.5);
        ASSERT_EQ(panel->CurState(), States::Opened);
    }
    ToggleBtn* Toggle(const char* name) const { return panel->Toggle(name); }
    // The face of a switch the player sees now.
    engine::GameObject* VisibleFace(const char* name) const {
        ToggleBtn* t = Toggle(name);
        return t->IsOn ? t->OnBtn->GetGameObject() : t->OffBtn->GetGameObject();
    }
    engine::Vector2 CardPos() const { return panel->cardRt->AnchoredPosition(); }
    std::vector<std::string> SettingsEvents() const {
        std::vector<std::string> out;
        for (const auto* e : Events("settings"))
            out.push_back(*e->parameters.GetString("type") + " " + *e->parameters.GetString("status"));
        return out;
    }

    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, TheGearSpinsAndSlidesTheCardWhileItTakesNoTaps) {
    brenlow::ui::SettingsBtn* gear = panel->settingsBtn.Get();
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->Btn(), parts.settingsButton);
    EXPECT_EQ(panel->CurState(), States::Closed);
    EXPECT_EQ(CardPos(), panel->settingsSlidePanel->hidePos) << "hidden at the start";
    EXPECT_EQ(engine::UIQuery::FindVisible("SoundsToggle"), nullptr) << "outside its masked area the card is not seen";

    TapGear();
    EXPECT_EQ(panel->CurState(), States::Opened);
    EXPECT_FALSE(parts.settingsButton->IsInteractable());
    EXPECT_TRUE(gear->IsSpinning());
    Play(0.1);
    const engine::Vector2 midway = CardPos();
    EXPECT_LT(midway.y, panel->settingsSlidePanel->hidePos.y);
    EXPECT_GT(midway.y, panel->settingsSlidePanel->showPos.y);
    // A tap during the 0.3 s spin reaches nothing.
    TapGear();
    EXPECT_EQ(panel->CurState(), States::Opened);
    Play(0.3);
    EXPECT_EQ(CardPos(), panel->settingsSlidePanel->showPos);
    EXPECT_TRUE(parts.settingsButton->IsInteractable());
    EXPECT_FALSE(gear->IsSpinning());
    EXPECT_NE(engine::UIQuery::FindVisible("SoundsToggle"), nullptr);

    TapGear();  // over the open card's catcher: the gear's place closes it as well
    EXPECT_EQ(panel->CurState(), States::Closed);
    Play(0.4);
    EXPECT_EQ(CardPos(), panel->settingsSlidePanel->hidePos);
    EXPECT_TRUE(parts.settingsButton->IsInteractable());
}

// Each switch shows what is stored, reports a change with its type and stores it at once.
TEST_F(SettingsPanelTest, SwitchesShowTheStoredValuesReportAndStoreEachChange) {
    Open();
    const struct {
        const char* toggle;
        const char* key;
        bool freshValue;
        const char* type;  // none: the look's switches are the player's own and not reported
    } cases[] = {
        {"SoundsToggle", "brenlow_sounds_on", false, "sounds"},
        {"MusicToggle", "brenlow_music_on", false, "music"},
        {"VibroToggle", "brenlow_vibro_on", true, "vibro"},
        {"LeftHandedToggle", "brenlow_left_handed", false, nullptr},
        {"DarkThemeToggle", "brenlow_dark_theme", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle);
        ToggleBtn* t = Toggle(c.toggle);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->IsOn, c.freshValue);
        EXPECT_EQ(t->OnBtn->GetGameObject()->ActiveSelf(), c.freshValue);
        EXPECT_EQ(t->OffBtn->GetGameObject()->ActiveSelf(), !c.freshValue);
        int changes = 0;
        auto counted = GlobalGameData::OnSettingsChangedEvent.Connect(&changes, [&changes] { ++changes; });
        for (const bool expected : {!c.freshValue, c.freshValue}) {
            sink.events.clear();
            TapAt(VisibleFace(c.toggle));
            EXPECT_EQ(t->IsOn, expected);
            if (c.type) {
                EXPECT_EQ(SettingsEvents(), std::vector<std::string>{std::string(c.type) + (expected ? " on" : " off")});
            } else {
                EXPECT_TRUE(SettingsEvents().empty());
            }
            EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), expected ? 1 : 0);
        }
        EXPECT_EQ(changes, 2);
    }
}

// Opening re-reads the settings: a change made elsewhere shows, and the refresh itself reports nothing.
TEST_F(SettingsPanelTest, OpeningShowsAChangeMadeElsewhereWithoutReportingIt) {
    Open();
    TapGear();
    Play(0.5);
    GlobalGameData::SetSoundsEnabled(true);
    GlobalGameData::SetVibroEnabled(false);
    sink.events.clear();
    Open();
    EXPECT_TRUE(Toggle("SoundsToggle")->IsOn);
    EXPECT_TRUE(Toggle("SoundsToggle")->OnBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Toggle("VibroToggle")->IsOn);
    EXPECT_TRUE(SettingsEvents().empty());
    // Refreshed twice, each switch still reports one change a tap.
    TapAt(VisibleFace("MusicToggle"));
    EXPECT_EQ(SettingsEvents(), std::vector<std::string>{"music on"});
}

// The back action and a tap beside the card slide it away; with the card away the back action is
// not the panel's.
TEST_F(SettingsPanelTest, BackOrATapBesideTheCardClosesIt) {
    Open();
    Back();
    EXPECT_EQ(panel->CurState(), States::Closed);
    Play(0.5);
    EXPECT_FALSE(panel->OnBackAction()) << "closed: nothing to close";

    Open();
    // Below the card, which reaches down over the picture's middle.
    TapAt(parts.bottomPanel->GetGameObject());
    EXPECT_EQ(panel->CurState(), States::Closed);
    Play(0.5);
    EXPECT_FALSE(panel->dismissBtn->GetGameObject()->ActiveSelf()) << "closed: taps reach the level again";
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "the back action never quits";
}

// Deactivated while the gear spins, the panel loses its routine; shown again, the gear works.
TEST_F(SettingsPanelTest, APanelHiddenDuringTheSpinUnlocksTheGearWhenShownAgain) {
    TapGear();
    Play(0.1);
    ASSERT_FALSE(parts.settingsButton->IsInteractable());
    panel->GetGameObject()->SetActive(false);
    Play(1.0);
    panel->GetGameObject()->SetActive(true);
    EXPECT_TRUE(parts.settingsButton->IsInteractable());
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(CardPos(), panel->settingsSlidePanel->showPos) << "at rest where its state says";
    TapGear();
    EXPECT_EQ(panel->CurState(), States::Closed);
    Play(0.5);
    EXPECT_EQ(CardPos(), panel->settingsSlidePanel->hidePos);
}

TEST_F(SettingsPanelTest, LinksOpenThePrivacyPolicyAndTheSocialProfile) {
    Open();
    TapAt(panel->privacyBtn->GetGameObject());
    engine::GameObject* social = panel->cardRt->GetTransform()->Find("Links/SocialButton")->GetGameObject();
    TapAt(social);
    EXPECT_EQ(bridge->OpenedURLs,
              (std::vector<std::string>{"https://quarrow.example.com/policy", "https://social.example.com/quarrow_game"}));
    bridge->Installed["com.instagram.android"] = {"com.instagram.android", "300.0"};
    TapAt(social);
    EXPECT_EQ(bridge->OpenedURLs.back(), "instagram://user?username=quarrow_game");
}

// The options popup shows sound and music as they are stored (locked) and lets only vibration change.
TEST_F(SettingsPanelTest, OptionsPopupShowsTheRealValuesAndChangesOnlyVibration) {
    GlobalGameData::SetSoundsEnabled(true);
    GlobalGameData::SetMusicEnabled(true);
    auto* options = parts.Get<brenlow::ui::OptionsScreen>();
    for (const bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        GlobalGameData::SetSoundsEnabled(sounds);  // a change between two showings shows at the next
        sink.events.clear();
        options->Show(nullptr);
        Play(1.0);
        for (auto [t, stored] : {std::pair{options->soundsToggle.Get(), sounds}, std::pair{options->musicToggle.Get(), true}}) {
            EXPECT_EQ(t->IsOn, stored);
            EXPECT_EQ(t->OnBtn->GetGameObject()->ActiveSelf(), stored) << "the face shows the stored value";
            EXPECT_FALSE(t->OnBtn->IsInteractable());
            EXPECT_FALSE(t->OffBtn->IsInteractable());
        }
        ToggleBtn* music = options->musicToggle.Get();
        TapAt(music->OnBtn->GetGameObject());
        EXPECT_TRUE(GlobalGameData::MusicEnabled()) << "locked here";
        ToggleBtn* vibro = options->vibroToggle.Get();
        const bool vibroBefore = GlobalGameData::VibroEnabled();
        EXPECT_EQ(vibro->IsOn, vibroBefore);
        TapAt((vibro->IsOn ? vibro->OnBtn : vibro->OffBtn)->GetGameObject());
        EXPECT_EQ(GlobalGameData::VibroEnabled(), !vibroBefore);
        TapAt(options->closeBtn->GetGameObject());
        Play(1.0);
        EXPECT_FALSE(options->GetGameObject()->ActiveSelf());
        EXPECT_EQ(sink.Names(), (std::vector<std::string>{"popup_show", "settings", "popup_show"}));
        ASSERT_EQ(sink.events.size(), 3u);
        EXPECT_EQ(sink.events[0].parameters.GetString("type"), "settings");
        EXPECT_EQ(sink.events[0].parameters.GetString("status"), "show");
        EXPECT_EQ(sink.events[1].parameters.GetString("type"), "vibro");
        EXPECT_EQ(sink.events[2].parameters.GetString("status"), "close");
    }
}

// Without sound and music in the configuration the card offers vibration alone, and is shorter.
TEST_F(SettingsPanelTest, WithoutSoundAndMusicOnlyVibrationIsOffered) {
    Open();
    const float fullHeight = panel->cardRt->SizeDelta().y;
    TapGear();
    Play(0.5);
    UseConfigWith("SoundsAndMusicActive", 0);
    Open();
    EXPECT_FALSE(Toggle("SoundsToggle")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Toggle("MusicToggle")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Toggle("SoundsToggle")->IsDeactivated());
    EXPECT_TRUE(Toggle("VibroToggle")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Toggle("VibroToggle")->IsDeactivated());
    EXPECT_LT(panel->cardRt->SizeDelta().y, fullHeight - 200);
    EXPECT_EQ(engine::UIQuery::FindVisible("SoundsToggle"), nullptr);
}

// A new switch is one row of SettingsSwitches: the panel builds it in order.
TEST_F(SettingsPanelTest, ThePanelHasAToggleForEverySwitchRowInOrder) {
    const auto& rows = brenlow::ui::SettingsSwitches::All();
    ASSERT_EQ(panel->toggles.size(), rows.size());
    float lastY = 1e9f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ToggleBtn* t = panel->toggles[i].Get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetGameObject()->Name(), rows[i].object);
        const float y = static_cast<engine::RectTransform*>(t->GetTransform())->AnchoredPosition().y;
        EXPECT_LT(y, lastY) << rows[i].object << " lies under the row before";
        lastY = y;
    }
}

}  // namespace

// The card hangs under the gear: at the left for most players, at the right once the left-handed switch
// (tapped on the open card) has moved the gear there, and back again; it stays open throughout.
TEST_F(SettingsPanelTest, TheCardFollowsTheGearToEitherSide) {
    Open();
    auto gearSide = [this] {
        const engine::Rect gear = static_cast<engine::RectTransform*>(parts.settingsButton->GetTransform())->GetWorldRect();
        return gear.Center().x < static_cast<float>(engine::Screen::Width()) / 2 ? -1 : 1;
    };
    auto cardSide = [this] {
        const engine::Rect card = panel->cardRt->GetWorldRect();
        return card.Center().x < static_cast<float>(engine::Screen::Width()) / 2 ? -1 : 1;
    };
    EXPECT_EQ(gearSide(), -1);
    EXPECT_EQ(cardSide(), -1);
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side);
        TapAt(VisibleFace("LeftHandedToggle"));
        Play(0.1);
        EXPECT_EQ(gearSide(), side);
        EXPECT_EQ(cardSide(), side) << "the card went with the gear";
        EXPECT_EQ(panel->CurState(), States::Opened);
        const engine::Rect card = panel->cardRt->GetWorldRect();
        EXPECT_GE(card.x, 0.0f);
        EXPECT_LE(card.XMax(), static_cast<float>(engine::Screen::Width())) << "inside the screen";
    }
}
