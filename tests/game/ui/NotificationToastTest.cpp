// The notice of a notification that fires while the game runs: it slides in, stays, slides away,
// shows notices that come together one after another, and never takes a touch meant for the game.
#include "ui/NotificationToast.h"

#include <string>

#include "PlayerScreensFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/SettingsPanel.h"

namespace {

using namespace brenlow::ui;

class NotificationToastTest : public quarrow::test::PlayerScreensFixture {
protected:
    void SetUp() override {
        PlayerScreensFixture::SetUp();
        toast = parts.Get<NotificationToast>();
        ASSERT_NE(toast, nullptr);
    }
    bool CardShown() const { return toast->card->GetGameObject()->ActiveInHierarchy(); }
    std::string Title() const { return toast->titleText->text; }
    // The card's bottom edge is below the screen's top edge: a player sees it.
    bool CardOnScreen() const {
        return toast->card->GetWorldRect().y < static_cast<float>(engine::Screen::Height());
    }

    NotificationToast* toast = nullptr;
};

TEST_F(NotificationToastTest, ACardSlidesInStaysAndGoes) {
    EXPECT_FALSE(CardShown()) << "nothing until a notification fires";
    toast->Show("Your free hint is ready!", "Come back and collect today's free hint.");
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Title(), "Your free hint is ready!");
    EXPECT_EQ(toast->bodyText->text, "Come back and collect today's free hint.");
    Play(0.5);
    EXPECT_TRUE(CardOnScreen());
    Play(NotificationToast::kShowSeconds - 0.5);
    EXPECT_TRUE(CardOnScreen()) << "still on screen near the end of its stay";
    Play(1.0);
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_FALSE(CardShown()) << "gone once it slid away";
}

TEST_F(NotificationToastTest, NoticesThatComeTogetherShowOneAfterAnotherAndTheWaitIsBounded) {
    toast->Show("first", "1");
    toast->Show("second", "2");
    EXPECT_EQ(Title(), "first");
    EXPECT_EQ(toast->Waiting(), 1u);
    Play(NotificationToast::kShowSeconds + 1.0);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Title(), "second") << "the next one follows the first";
    EXPECT_EQ(toast->Waiting(), 0u);
    Play(NotificationToast::kShowSeconds + 1.0);
    EXPECT_FALSE(CardShown());

    // A burst keeps only the newest waiting ones.
    for (int i = 0; i < 20; ++i) toast->Show("burst " + std::to_string(i), "");
    EXPECT_EQ(Title(), "burst 0");
    EXPECT_EQ(toast->Waiting(), NotificationToast::kMaxWaiting);
    Play(NotificationToast::kShowSeconds + 1.0);
    EXPECT_EQ(Title(), "burst " + std::to_string(20 - NotificationToast::kMaxWaiting)) << "the oldest waiting were dropped";
}

// The card covers the top panel while it shows; a tap there still reaches the gear beneath.
TEST_F(NotificationToastTest, TouchesGoThroughTheCardToTheGame) {
    toast->Show("Time for a puzzle!", "Level 12 is waiting for you.");
    Play(0.6);
    ASSERT_TRUE(CardOnScreen());
    const engine::Vector2 gear =
        static_cast<engine::RectTransform*>(parts.settingsButton->GetTransform())->GetWorldRect().Center();
    ASSERT_TRUE(toast->card->GetWorldRect().Contains(gear)) << "the card covers the gear";
    auto* panel = parts.Get<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    TapAt(parts.settingsButton->GetGameObject());
    Play(0.8);
    EXPECT_EQ(panel->CurState(), SettingsPanel::States::Opened);
}

}  // namespace
