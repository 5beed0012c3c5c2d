#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

using engine::GameObject;
using engine::Image;
using engine::PointerEventData;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes "object:event" for every pointer event it gets.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":click"); }
};

// Only down and up, like a drawing area.
class DownUpRecorder : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":up"); }
};

class DragRecorder : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":begin"); }
    void OnDrag(PointerEventData& e) override { Calls().push_back(GetGameObject()->Name() + ":drag" + std::to_string(int(e.delta.y))); }
    void OnEndDrag(PointerEventData&) override { Calls().push_back(GetGameObject()->Name() + ":end"); }
};

// Destroys its own object when pressed.
class SelfDestroyer : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { engine::DestroyImmediate(GetGameObject()); }
};

class EventSystemTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Calls().clear();
        canvas = MakeCanvas();
        // Two buttons side by side: a at pixels (50..150, 50..150), b at (200..300, 50..150).
        a = MakeImage(canvas->GetTransform(), "a", {100, 100, 200, 200})->GetGameObject();
        b = MakeImage(canvas->GetTransform(), "b", {400, 100, 200, 200})->GetGameObject();
    }
    engine::Canvas* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameElement) {
    a->AddComponent<PointerRecorder>();
    b->AddComponent<PointerRecorder>();
    Tap({100, 100});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up", "a:click"}));
    Calls().clear();
    // Down on a, up on b: a gets its up (it took the press) and nobody gets a click.
    Tap({100, 100}, {250, 100});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up"}));
    Calls().clear();
    // Leaving and coming back before the release still clicks.
    events.Process({true, true, false, {100, 100}});
    events.Process({true, false, false, {400, 400}});
    events.Process({false, false, true, {110, 110}});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up", "a:click"}));
    Calls().clear();
    // A press that starts on nothing clicks nothing.
    Tap({400, 400}, {100, 100});
    EXPECT_TRUE(Calls().empty());
}

// A finger held still is the player's tap on what it went down on, even when that moves away under it
// before the finger lifts (a popup's window still popping in): the press keeps its click. A finger that
// slid off its spot cancels as usual, unless it lifts over the target again.
TEST_F(EventSystemTest, AFingerHeldStillClicksWhatItPressedThoughThatMovedAway) {
    a->AddComponent<PointerRecorder>();
    b->AddComponent<PointerRecorder>();
    struct Case {
        const char* what;
        std::vector<engine::Vector2> moves;  // pointer positions (pixels) between the press at (100, 100) and the release
        bool bComesUnder;                    // b moves under the press point while the finger is down
        Strings want;
    };
    const std::vector<Case> cases = {
        {"a moved off the finger", {}, false, {"a:down", "a:up", "a:click"}},
        {"a moved off and b came under the finger", {}, true, {"a:down", "a:up", "a:click"}},
        {"the finger trembled within the drag threshold", {{104, 103}, {97, 101}}, false, {"a:down", "a:up", "a:click"}},
        {"the finger slid off and lifted elsewhere", {{160, 100}, {250, 100}}, false, {"a:down", "a:up"}},
        {"the finger slid off and came back to its spot", {{250, 100}, {100, 100}}, false, {"a:down", "a:up"}},
        {"the finger slid off and lifted over a again", {{250, 100}, {350, 650}}, false, {"a:down", "a:up", "a:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RT(a)->SetAnchoredPosition({100, 100});
        RT(b)->SetAnchoredPosition({400, 100});
        Calls().clear();
        events.Process({true, true, false, {100, 100}});
        RT(a)->SetAnchoredPosition({600, 1200});  // now at pixels (300..400, 600..700)
        if (c.bComesUnder) RT(b)->SetAnchoredPosition({100, 100});
        for (const engine::Vector2& p : c.moves) events.Process({true, false, false, p});
        const engine::Vector2 last = c.moves.empty() ? engine::Vector2{100, 100} : c.moves.back();
        events.Process({false, false, true, last});
        EXPECT_EQ(Calls(), c.want);
    }
    // A press held still on a target that went away (deactivated) clicks nothing.
    Calls().clear();
    events.Process({true, true, false, {100, 100}});
    a->SetActive(false);
    events.Process({false, false, true, {100, 100}});
    EXPECT_TRUE(Calls().empty());
}

// A finger that slid along a button that shrank under it (its press animation) and lifts near the
// edge it had at the press still clicks it, unless something covers that spot by then. (A finger held
// still clicks whatever it pressed anyway.)
TEST_F(EventSystemTest, AReleaseCountsOnAButtonThatShrankUnderASlidingFinger) {
    a->AddComponent<PointerRecorder>();
    RT(a)->SetPivot({0.5f, 0.5f});
    RT(a)->SetAnchoredPosition({200, 200});
    struct Case {
        const char* name;
        engine::Vector2 down, up;
        bool cover;
        Strings calls;
    };
    const Case cases[] = {
        {"near its edge", {110, 100}, {148, 100}, false, {"a:down", "a:up", "a:click"}},
        {"off it", {110, 100}, {190, 100}, false, {"a:down", "a:up"}},
        {"covered since", {110, 100}, {148, 100}, true, {"a:down", "a:up"}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        events.Process({true, true, false, c.down});
        a->GetTransform()->SetLocalScale({0.9f, 0.9f, 1});
        GameObject* cover = c.cover ? MakeImage(canvas->GetTransform(), "cover", {0, 0, 1080, 1920})->GetGameObject() : nullptr;
        events.Process({true, false, false, c.up});
        events.Process({false, false, true, c.up});
        EXPECT_EQ(Calls(), c.calls) << c.name;
        if (cover) engine::DestroyImmediate(cover);
        a->GetTransform()->SetLocalScale({1, 1, 1});
    }
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheParents) {
    GameObject* child = MakeImage(a->GetTransform(), "child", {0, 0, 50, 50})->GetGameObject();
    a->AddComponent<PointerRecorder>();
    Tap({55, 55});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up", "a:click"}));
    Calls().clear();
    // The nearest object with a handler takes each kind: the child takes down/up, the parent the click.
    child->AddComponent<DownUpRecorder>();
    Tap({55, 55});
    EXPECT_EQ(Calls(), (Strings{"child:down", "child:up", "a:click"}));
}

TEST_F(EventSystemTest, NonInteractableButtonGivesNoClickButNeighboursGetDownAndUp) {
    auto* button = a->AddComponent<engine::Button>();
    a->AddComponent<DownUpRecorder>();
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Calls().clear();
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up"}));
    // A canvas group that is not interactable locks it the same way.
    button->SetInteractable(true);
    auto* group = canvas->GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, FullScreenBlockerSwallowsEveryTouchWhileActive) {
    a->AddComponent<PointerRecorder>();
    Image* blocker = MakeFullImage(canvas->GetTransform(), "blocker");
    blocker->color.a = 0;
    const engine::Vector2 points[] = {{100, 100}, {250, 100}, {0, 0}, {539, 959}};
    for (const auto& p : points) Tap(p);
    EXPECT_TRUE(Calls().empty());
    events.Process({false, false, false, {10, 10}});
    EXPECT_TRUE(events.PointerOverUI());
    blocker->GetGameObject()->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up", "a:click"}));
    events.Process({false, false, false, {500, 900}});
    EXPECT_FALSE(events.PointerOverUI());
}

TEST_F(EventSystemTest, DragGoesToTheDragTargetAndCancelsThePressBelowIt) {
    GameObject* list = MakeImage(canvas->GetTransform(), "list", {0, 400, 1080, 1000})->GetGameObject();
    GameObject* row = MakeImage(list->GetTransform(), "row", {0, 0, 1080, 100})->GetGameObject();
    list->AddComponent<DragRecorder>();
    row->AddComponent<PointerRecorder>();
    events.Process({true, true, false, {100, 220}});
    events.Process({true, false, false, {100, 225}});  // under the threshold: no drag yet
    events.Process({true, false, false, {100, 240}});
    events.Process({true, false, false, {100, 260}});
    events.Process({false, false, true, {100, 260}});
    EXPECT_EQ(Calls(), (Strings{"row:down", "list:begin", "row:up", "list:drag15", "list:drag20", "list:end"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    a->AddComponent<PointerRecorder>();
    events.Process({false, true, true, {100, 100}});
    EXPECT_EQ(Calls(), (Strings{"a:down", "a:up", "a:click"}));
    EXPECT_FALSE(events.IsPressing());
}

TEST_F(EventSystemTest, HandlerDestroyingItsObjectIsSafe) {
    a->AddComponent<SelfDestroyer>();
    a->AddComponent<PointerRecorder>();
    Tap({100, 100});
    EXPECT_TRUE(Calls().empty());
    Tap({250, 100});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventSystemTest, DisabledHandlerIsSkipped) {
    auto* rec = a->AddComponent<PointerRecorder>();
    rec->SetEnabled(false);
    Tap({100, 100});
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
