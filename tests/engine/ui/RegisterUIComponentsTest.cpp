/*
 * Builds UI objects from prefab text, which works only once the UI component types have been
 * registered under their names. A large valid prefab is read into a template, copied, laid out and
 * tapped, so field parsing, references, layout and input are checked in one pass. Small faulty
 * prefabs must be refused as a whole, and a list of type names is looked up in the registry.
 */
#include "engine/ui/RegisterUIComponents.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// Registers the UI types before each test, after the base fixture's own set-up, since the reader
// finds components by their type name.
class RegisterUIComponentsTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::RegisterUIComponents();
    }
};

// With matchWidthOrHeight at 0 the scale follows the width alone: 1080 units across a 540 pixel
// screen, half a pixel per unit. The panel is 100 units smaller than the canvas but keeps its
// centre, so offsets in its children count from the middle of the screen. The slider refers to
// "fill", an id that appears only further down, so references must also work forwards.
constexpr const char* kPrefab = R"({
  "prefab": 1,
  "root": {
    "name": "Canvas",
    "rectTransform": {},
    "components": [
      { "type": "CanvasScaler", "fields": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } },
      { "type": "Canvas", "fields": { "renderMode": "ScreenSpaceOverlay", "sortingOrder": 2 } }
    ],
    "children": [
      { "name": "Panel", "id": "panel",
        "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100] },
        "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0.5, "blocksRaycasts": true } } ],
        "children": [
          { "name": "Play", "id": "play",
            "rectTransform": { "anchoredPosition": [0, -200, 3], "sizeDelta": [300, 120], "pivot": [0.5, 0.5] },
            "components": [
              { "type": "Image", "fields": { "color": "#FF8000", "type": "Sliced" } },
              { "type": "Button", "fields": { "pressedColor": [0.5, 0.5, 0.5, 1] } }
            ],
            "children": [
              { "name": "Label", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                "components": [ { "type": "Text", "fields": { "text": "Играть", "fontSize": 40, "alignment": "MiddleCenter", "raycastTarget": false } } ] }
            ] },
          { "name": "Progress", "id": "progress",
            "rectTransform": { "anchoredPosition": [0, 300], "sizeDelta": [600, 40] },
            "components": [ { "type": "Slider", "fields": { "fillRect": { "ref": "fill" }, "maxValue": 10, "wholeNumbers": true, "value": 4 } } ],
            "children": [
              { "name": "Fill", "id": "fill", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                "components": [ { "type": "Image", "fields": { "type": "Filled", "fillMethod": "Horizontal" } } ] }
            ] }
        ] }
    ]
  }
})";

TEST_F(RegisterUIComponentsTest, PrefabBuildsALaidOutWorkingCanvas) {
    // Read gives a template; the checks below work on the copy that Instantiate makes from it.
    engine::GameObject* tmpl = engine::PrefabReader::Read(kPrefab, "ui-test");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* root = engine::Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    // No frame is run here, so the layout is asked for by hand before pixel positions are read.
    canvas->UpdateLayout();

    engine::GameObject* play = root->GetTransform()->Find("Panel/Play")->GetGameObject();
    const engine::Rect r = RT(play)->GetWorldRect();
    // The screen's middle is at x 270, and the button has no sideways offset.
    EXPECT_NEAR(r.Center().x, 270, 1e-3f);
    EXPECT_NEAR(r.Center().y, 380, 1e-3f);  // 200 canvas units below the middle: 100 px
    EXPECT_NEAR(r.width, 150, 1e-3f);
    EXPECT_EQ(RT(play)->AnchoredPosition3D().z, 3);
    auto* image = play->GetComponent<engine::Image>();
    EXPECT_EQ(image->type, engine::DrawImageMode::Sliced);
    // Hex channels are divided by 255, so 80 becomes 128/255 and not exactly 0.5; alpha is 1 when
    // the text leaves it out.
    EXPECT_EQ(image->color, (engine::Color{1, 128.0f / 255.0f, 0, 1}));
    auto* label = play->GetTransform()->Find("Label")->GetGameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Играть");
    EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);

    // The copy's references point into the copy.
    engine::GameObject* progress = root->GetTransform()->Find("Panel/Progress")->GetGameObject();
    auto* slider = progress->GetComponent<engine::Slider>();
    // A reference still aimed at the template would name a different object, and the slider would
    // then move the template's fill.
    EXPECT_EQ(slider->fillRect.Get(), RT(progress->GetTransform()->Find("Fill")->GetGameObject()));
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(slider->MaxValue(), 10);
    // The fill image is of the Filled type, so the value shows as its fill amount: 4 of 0..10 is
    // 0.4.
    EXPECT_NEAR(slider->fillRect->GetGameObject()->GetComponent<engine::Image>()->fillAmount, 0.4f, 1e-6f);

    int clicks = 0;
    play->GetComponent<engine::Button>()->onClick.Add(&clicks, [&clicks] { ++clicks; });
    // The label covers the whole button, but its raycastTarget is off, so the tap is meant for the
    // button's own image.
    Tap(r.Center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(RegisterUIComponentsTest, UnknownFieldsAndBadValuesAreErrors) {
    engine::Log::SetConsoleEnabled(false);
    // Each text has a single mistake: an unknown rectTransform field, one number where two are
    // needed, an image type name that is not accepted, and a reference to an id that no object
    // has.
    const char* bad[] = {
        R"({"prefab":1,"root":{"name":"x","rectTransform":{"anchorMid":[0,0]}}})",
        R"({"prefab":1,"root":{"name":"x","rectTransform":{"sizeDelta":[1]}}})",
        R"({"prefab":1,"root":{"name":"x","rectTransform":{},"components":[{"type":"Image","fields":{"type":"Tiled"}}]}})",
        R"({"prefab":1,"root":{"name":"x","rectTransform":{},"components":[{"type":"Slider","fields":{"fillRect":{"ref":"nope"}}}]}})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        // EXPECT rather than ASSERT lets the loop finish after a failure, so the console log is
        // switched on again for the tests that follow.
        EXPECT_EQ(engine::PrefabReader::Read(json, "bad"), nullptr);
    }
    engine::Log::SetConsoleEnabled(true);
}

TEST_F(RegisterUIComponentsTest, EveryWidgetIsRegistered) {
    // The list is kept by hand: a newly registered widget is covered only once its name is added
    // here.
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "Mask", "Image", "Text", "FocusOverlay",
                             "Button", "Toggle", "ToggleGroup", "Slider", "ScrollRect"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::ComponentRegistry::FindByName(name), nullptr);
    }
}

}  // namespace
