/*
 * Checks that a slider keeps its value within its range, reports changes, and shows the value
 * through its fill. The fixture lays a track 200 pixels wide on a canvas, with a stretched area
 * and a fill image inside, and records each reported value in order. Values come in through the
 * setters or through pointer events on the track, and the tests read them back from the slider,
 * the fill's anchors or fill amount, and the record.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"

using engine::Slider;

namespace {

class SliderTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        // The slider's track: pixels x 50..250 at y 100..110.
        engine::Image* bg = MakeImage(canvas->GetTransform(), "slider", {100, 200, 400, 20});
        slider = bg->GetGameObject()->AddComponent<Slider>();
        engine::GameObject* area = engine::GameObject::CreateWith<engine::RectTransform>("fillArea", bg->GetTransform());
        RT(area)->SetAnchorMin({0, 0});
        RT(area)->SetAnchorMax({1, 1});
        // The area covers the whole track, so a fill anchor of 0.3 stands for 30 percent of the
        // track's length.
        RT(area)->SetSizeDelta({0, 0});
        fill = MakeFullImage(area->GetTransform(), "fill");
        slider->fillRect = fill->GetRectTransform();
        slider->onValueChanged.Add(&values, [this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    std::vector<float> values;
};

// The range, rounding flag and value to set, followed by the value and the 0..1 position expected
// back.
struct ValueCase {
    float min, max;
    bool whole;
    float set;
    float value, normalized;
};

TEST_F(SliderTest, ValueTable) {
    // The normalized value comes from the stored value, after clamping and rounding: 3.4 is stored
    // as 3 and gives 0.3, not 0.34. An empty range gives 0, where a plain division would be 0/0.
    const ValueCase cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 2, 1, 1},
        {0, 1, false, -1, 0, 0},
        {0, 10, true, 3.4f, 3, 0.3f},
        {0, 10, true, 2.5f, 2, 0.2f},   // halves to even
        {0, 10, true, 3.5f, 4, 0.4f},
        {10, 20, false, 15, 15, 0.5f},
        {0, 0.1f, false, 0.05f, 0.05f, 0.5f},
        {5, 5, false, 7, 5, 0},         // empty range
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
        // All cases share one slider, so rounding is switched off and the range widened first.
        // Otherwise the limits of one case could cross those of the next while they are set one at
        // a time.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-1000);
        slider->SetMaxValue(1000);
        slider->SetValueWithoutNotify(-999);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_NEAR(slider->Value(), c.value, 1e-5f);
        EXPECT_NEAR(slider->NormalizedValue(), c.normalized, 1e-5f);
    }
}

TEST_F(SliderTest, EventsOnlyOnChange) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.7f);
    slider->SetNormalizedValue(0.2f);
    // The repeated 0.5 and the silent 0.7 leave no entry. On the range 0..1 the normalized 0.2 is
    // also the value.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.2f}));
    values.clear();
    // Narrowing the range clamps the value and reports it.
    slider->SetMaxValue(0.1f);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 0.1f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
}

TEST_F(SliderTest, FillFollowsTheValue) {
    slider->SetValue(0.3f);
    EXPECT_NEAR(fill->GetRectTransform()->AnchorMax().x, 0.3f, 1e-6f);
    // 0.3 of the 200 pixel track.
    EXPECT_NEAR(fill->GetRectTransform()->GetWorldRect().width, 60, 1e-3f);
    // A filled image shows the value through its fill amount instead.
    fill->type = engine::DrawImageMode::Filled;
    // For a filled image the anchors must go back to full width, or the fill would be shortened
    // twice.
    slider->SetValue(0.6f);
    EXPECT_NEAR(fill->fillAmount, 0.6f, 1e-6f);
    EXPECT_NEAR(fill->GetRectTransform()->GetWorldRect().width, 200, 1e-3f);  // the whole track
    fill->type = engine::DrawImageMode::Sliced;
    slider->SetValue(0.5f);
    // Back to Sliced, the width carries the value again: half of 200.
    EXPECT_NEAR(fill->GetRectTransform()->GetWorldRect().width, 100, 1e-3f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
    // The flags stand for held, pressed in this call and released in this call. The track starts
    // at pixel 50, so x 100 gives (100 - 50) / 200 = 0.25.
    events.Process({true, true, false, {100, 105}});  // a quarter along the track
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    events.Process({true, false, false, {102, 105}});  // drags start at once on a slider
    EXPECT_NEAR(slider->Value(), 0.26f, 1e-4f);
    // The pointer has left the track, but the drag still belongs to the slider and its value stops
    // at the maximum.
    events.Process({true, false, false, {400, 105}});  // beyond the end
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    events.Process({false, false, true, {400, 105}});
    slider->SetInteractable(false);
    // A press at the track's left end would set 0 on an unlocked slider, so the value staying at 1
    // shows that the press was ignored.
    events.Process({true, true, false, {50, 105}});
    events.Process({false, false, true, {50, 105}});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
}

TEST_F(SliderTest, ReversedDirection) {
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(0.25f);
    // The fill now grows from the right edge, so 0.25 covers the last quarter, from 0.75 to 1.
    EXPECT_NEAR(fill->GetRectTransform()->AnchorMin().x, 0.75f, 1e-6f);
    EXPECT_NEAR(fill->GetRectTransform()->AnchorMax().x, 1, 1e-6f);
    Tap({100, 105});
    // The same point that gave 0.25 from the left is three quarters of the way from the right.
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
}

}  // namespace
