/*
 * Checks that the top panel swaps its settings gear and its hint button when the left-handed
 * setting changes, and that a canvas built with the setting already on comes up swapped. The tests
 * build a canvas into the fixture's parts, run a frame and compare world rectangles, so parts has
 * to be filled before the rectangle helpers are called.
 */
#include "ui/TopPanelMirror.h"

#include "ScreensTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GlobalGameData.h"
#include "ui/BoosterHintBtn.h"
#include "ui/UILayout.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GlobalGameData;
using namespace brenlow::ui;

class TopPanelMirrorTest : public quarrow::test::ScreensFixture {
protected:
    // World rectangles put the buttons and the panel in one coordinate space, so their edges can
    // be compared directly.
    engine::Rect Gear() const { return UILayout::RT(parts.settingsButton->GetGameObject())->GetWorldRect(); }
    engine::Rect Hint() const { return UILayout::RT(parts.hintButton->GetGameObject())->GetWorldRect(); }
    engine::Rect Panel() const { return parts.topPanel->GetWorldRect(); }

    // The gear on one edge and the hint button on the other, both whole inside the panel and as far
    // from their edges as each other.
    void ExpectButtonsAt(bool hintOnTheLeft) const {
        const engine::Rect gear = Gear(), hint = Hint(), panel = Panel();
        const engine::Rect& left = hintOnTheLeft ? hint : gear;
        const engine::Rect& right = hintOnTheLeft ? gear : hint;
        EXPECT_LT(left.XMax(), right.x);
        EXPECT_GT(left.x, panel.x);
        EXPECT_LT(right.XMax(), panel.XMax());
        EXPECT_NEAR(left.x - panel.x, panel.XMax() - right.XMax(), 0.5f);
        EXPECT_NEAR(left.Center().y, right.Center().y, 0.5f);
    }

    UIScreenBuilder::MainCanvasParts parts;
};

TEST_F(TopPanelMirrorTest, ALeftHandedPlayerHasTheHintButtonOnTheLeftAndTheSwitchActsAtOnce) {
    parts = UIScreenBuilder::BuildMainCanvas();
    Frame();
    auto* mirror = parts.topPanel->GetGameObject()->GetComponent<TopPanelMirror>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->Mirrored());
    ExpectButtonsAt(false);
    // Taken before the switch, as the places to compare against after mirroring and after
    // switching back.
    const engine::Rect hintBefore = Hint(), gearBefore = Gear();

    GlobalGameData::SetLeftHanded(true);
    Frame();
    EXPECT_TRUE(mirror->Mirrored());
    ExpectButtonsAt(true);
    // Exactly mirrored: each button stands where the other stood.
    EXPECT_NEAR(Hint().x, gearBefore.x, 0.5f);
    // The left place is compared by left edges and the right place by right edges, so the check
    // holds even when the two buttons differ in width.
    EXPECT_NEAR(Gear().XMax(), hintBefore.XMax(), 0.5f);

    GlobalGameData::SetLeftHanded(false);
    Frame();
    ExpectButtonsAt(false);
    EXPECT_NEAR(Hint().x, hintBefore.x, 0.5f);
}

TEST_F(TopPanelMirrorTest, ACanvasBuiltForALeftHandedPlayerStartsMirrored) {
    // Set before the build, so the setting does not change while the canvas exists and the swap
    // has to come from its starting value.
    GlobalGameData::SetLeftHanded(true);
    parts = UIScreenBuilder::BuildMainCanvas();
    Frame();
    ExpectButtonsAt(true);
}

}  // namespace
