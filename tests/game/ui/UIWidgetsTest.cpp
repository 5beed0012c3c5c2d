// The small reusable interface components: the glowing label, the turning and spinning elements, the
// fitter between two panels, the four-dot indicator, the screen-shape adjuster and the recycling list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "ui/CarouselScrollView.h"
#include "ui/CarouselScrollViewElement.h"
#include "ui/GlowText.h"
#include "ui/ImagePreloader.h"
#include "ui/ManualScaler.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/ResizeBetweenElems.h"
#include "ui/Rotate.h"
#include "ui/RotatedElement.h"

namespace {

using namespace brenlow::ui;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class UIWidgetsTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::EngineModules::InstallAll();
        canvas = MakeCanvas();
    }
    static void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }
    static void Frame() { engine::FrameLoop::RunFrames(1); }
    GameObject* Node(const std::string& name, engine::Transform* parent = nullptr) {
        return GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas->GetTransform());
    }
    static float ZAngle(const GameObject* go) { return go->GetTransform()->LocalEulerAngles().z; }

    engine::Canvas* canvas = nullptr;
};

}  // namespace

// The glow flashes up at full strength over the label, fades out in half a second and goes to sleep;
// hidden mid-flash, it does not come back half-faded.
TEST_F(UIWidgetsTest, TheGlowFlashesAndFadesAwayAndSleepsAgain) {
    GameObject* go = Node("Caption");
    go->SetActive(false);
    auto* glow = go->AddComponent<GlowText>();
    glow->mainText = Node("Main", go->GetTransform())->AddComponent<engine::Text>();
    GameObject* glowGo = Node("Glow", go->GetTransform());
    glow->glowText = glowGo->AddComponent<engine::Text>();
    glowGo->SetActive(false);
    go->SetActive(true);

    glow->SetText("Level 7");
    EXPECT_EQ(glow->mainText->text, "Level 7");
    glow->GlowAnim();
    EXPECT_TRUE(glowGo->ActiveSelf());
    EXPECT_FLOAT_EQ(glow->glowText->color.a, 1.0f);
    Play(0.25);
    EXPECT_NEAR(glow->glowText->color.a, 0.5f, 0.05f) << "a linear fade";
    Play(0.3);
    EXPECT_FALSE(glowGo->ActiveSelf());

    glow->GlowAnim();
    Play(0.1);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(glowGo->ActiveSelf());
    Play(0.6);
    EXPECT_FALSE(glowGo->ActiveSelf());
}

// The turning element starts upright every time it is shown and makes one full turn in 5 s; the
// spinning one turns about y by 100 degrees a second from where the scene put it.
TEST_F(UIWidgetsTest, TheTurningElementStartsUprightAndTheSpinnerTurnsAboutY) {
    GameObject* turning = Node("Confetti");
    turning->SetActive(false);
    turning->GetTransform()->SetLocalEulerAngles({0, 0, 40});
    turning->AddComponent<RotatedElement>();
    turning->SetActive(true);
    EXPECT_NEAR(ZAngle(turning), 0.0f, 1e-3f);
    Play(1.25);
    EXPECT_NEAR(ZAngle(turning), 90.0f, 1.5f);
    Play(2.5);
    EXPECT_NEAR(ZAngle(turning), 270.0f, 1.5f);
    Play(1.25 + 1.25);
    EXPECT_NEAR(ZAngle(turning), 90.0f, 1.5f) << "it goes on turning past a full turn";
    turning->SetActive(false);
    const float hidden = ZAngle(turning);
    Play(1.0);
    EXPECT_FLOAT_EQ(ZAngle(turning), hidden) << "no turning while hidden";
    turning->SetActive(true);
    EXPECT_NEAR(ZAngle(turning), 0.0f, 1e-3f);

    GameObject* coin = Node("Coin");
    coin->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    coin->AddComponent<Rotate>();
    Frame();  // its first frame takes the angles
    const float startY = coin->GetTransform()->LocalEulerAngles().y;
    Play(0.5);
    const engine::Vector3 e = coin->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(std::fmod(e.y - startY + 360.0f, 360.0f), 50.0f, 2.0f);
    EXPECT_NEAR(e.z, 30.0f, 0.01f);
}

// The element between two panels fills exactly the room the panels leave, whatever their heights
// and gaps, and follows them when it is shown again.
TEST_F(UIWidgetsTest, TheFitterFillsTheRoomBetweenThePanels) {
    GameObject* top = Node("Top");
    RectTransform* topRT = RT(top);
    topRT->SetAnchorMin({0, 1});
    topRT->SetAnchorMax({1, 1});
    topRT->SetPivot({0.5f, 1});
    GameObject* bottom = Node("Bottom");
    RectTransform* bottomRT = RT(bottom);
    bottomRT->SetAnchorMin({0, 0});
    bottomRT->SetAnchorMax({1, 0});
    bottomRT->SetPivot({0.5f, 0});
    GameObject* area = Node("Area");
    RectTransform* areaRT = RT(area);
    areaRT->SetAnchorMin({0, 0});
    areaRT->SetAnchorMax({1, 1});
    areaRT->SetSizeDelta({0, 0});
    area->SetActive(false);
    auto* fit = area->AddComponent<ResizeBetweenElems>();
    fit->topRT = topRT;
    fit->bottomRT = bottomRT;

    struct Case {
        float topHeight, topY, bottomHeight, bottomY;
    };
    const Case cases[] = {{200, -24, 260, 0}, {0, 0, 0, 0}, {300, 0, 100, 40}};
    for (const Case& c : cases) {
        topRT->SetSizeDelta({0, c.topHeight});
        topRT->SetAnchoredPosition({0, c.topY});
        bottomRT->SetSizeDelta({0, c.bottomHeight});
        bottomRT->SetAnchoredPosition({0, c.bottomY});
        area->SetActive(true);
        const engine::Rect a = areaRT->GetWorldRect();
        const engine::Rect t = topRT->GetWorldRect();
        const engine::Rect b = bottomRT->GetWorldRect();
        EXPECT_NEAR(a.y, b.YMax(), 0.01f) << c.topHeight;
        EXPECT_NEAR(a.YMax(), t.y, 0.01f) << c.topHeight;
        EXPECT_NEAR(a.width, canvas->GetComponent<RectTransform>()->GetWorldRect().width, 0.01f);
        area->SetActive(false);
    }
}

namespace {

// Four dots of 12×12 under a row, as the indicator's scene has them.
ImagePreloader* MakeDots(GameObject* row, bool autoPlay) {
    row->SetActive(false);
    auto* dots = row->AddComponent<ImagePreloader>();
    dots->isAutoPlay = autoPlay;
    for (int i = 0; i < 4; ++i) {
        GameObject* dot = GameObject::CreateWith<RectTransform>("Dot" + std::to_string(i), row->GetTransform());
        dot->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.3f};
        dots->dotsTr.emplace_back(static_cast<RectTransform*>(dot->GetTransform()));
    }
    row->SetActive(true);
    return dots;
}

std::vector<float> Xs(const ImagePreloader* dots) {
    std::vector<float> out;
    for (const auto& d : dots->dotsTr) out.push_back(d->AnchoredPosition().x);
    return out;
}

}  // namespace

// The dots roll one place to the right while the last one goes back to the front, shrinking to 0.7
// and growing back; every 0.8 s they start again from their places. Stopped, they stay put.
TEST_F(UIWidgetsTest, TheFourDotsRollOnAndStartOverEveryPass) {
    ImagePreloader* dots = MakeDots(Node("Dots"), true);
    Frame();  // the first frame starts it
    ASSERT_TRUE(dots->IsPlaying());
    RectTransform* last = dots->dotsTr[3].Get();
    EXPECT_FLOAT_EQ(last->GetComponent<engine::Image>()->color.a, 1.0f) << "the jumping dot is opaque";
    Play(0.4 - 1.0 / 60);
    const std::vector<float> half = Xs(dots);
    EXPECT_NEAR(half[0], -16, 0.5f);
    EXPECT_NEAR(half[1], 0, 0.5f);
    EXPECT_NEAR(half[2], 16, 0.5f);
    EXPECT_NEAR(half[3], 0, 0.5f);
    EXPECT_NEAR(last->LocalScale().x, 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(last->GetComponent<engine::Image>()->color.a, 1.0f);
    Play(0.35);
    EXPECT_GT(last->LocalScale().x, 0.7f) << "growing back after 0.6 s";
    Play(2.1);  // 2.85 s in all: 0.45 s into the fourth pass
    const std::vector<float> again = Xs(dots);
    EXPECT_NEAR(again[0], -24 + 16 * 0.45f / 0.8f, 0.5f);
    EXPECT_NEAR(again[3], 24 - 48 * 0.45f / 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(last->GetComponent<engine::Image>()->color.a, 1.0f);

    dots->StopAnim();
    EXPECT_FALSE(dots->IsPlaying());
    const std::vector<float> stopped = Xs(dots);
    Play(0.3);
    EXPECT_EQ(Xs(dots), stopped);

    ImagePreloader* idle = MakeDots(Node("Idle"), false);
    Play(0.3);
    EXPECT_FALSE(idle->IsPlaying());
    idle->StartAnim();
    EXPECT_EQ(Xs(idle), (std::vector<float>{-24, -8, 8, 24}));
    EXPECT_TRUE(idle->IsPlaying());
}

// Without its four dots the indicator says so once and does nothing.
TEST_F(UIWidgetsTest, TheDotsWithoutFourDotsDoNothing) {
    GameObject* row = Node("Dots");
    auto* dots = row->AddComponent<ImagePreloader>();
    dots->isAutoPlay = false;
    dots->StartAnim();
    EXPECT_FALSE(dots->IsPlaying());
}

// The shape nearest the screen's decides.
TEST(ManualScalerTest, TheNearestShapeDecides) {
    struct Case {
        double ratio;
        std::size_t index;
    };
    const Case cases[] = {
        {2340.0 / 1080.0, 10},                 // 19.5:9
        {1920.0 / 1080.0, 3},                  // 16:9
        {1.0, 0},                              // squarer than any: 4:3
        {3.0, 11},                             // taller than any: 22:9
        {(1.333 + 1.5) / 2 - 1e-9, 0},         // just short of half-way
        {2.0, 5},
        {(2.111 + 2.144) / 2 + 1e-9, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(ManualScaler::NearestIndex(c.ratio), c.index) << c.ratio;
}

// Created on a screen, it moves and scales its object by the record of the nearest shape, on top of
// what the scene set, once; it logs the shape it found.
TEST_F(UIWidgetsTest, TheScalerAppliesTheRecordOfTheScreensShapeOnce) {
    struct Case {
        int w, h;
        Vector2 pos;
        float scale;
    };
    const Case cases[] = {{1080, 2340, {10, 110}, 1.2f}, {1080, 1920, {10, 20}, 0.5f}, {540, 960, {10, 20}, 0.5f}};
    std::vector<std::string> lines;
    const std::uint64_t listener = engine::Log::AddListener(
        [&lines](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        GameObject* go = Node("Logo");
        go->SetActive(false);
        RT(go)->SetAnchoredPosition({10, 10});
        go->GetTransform()->SetLocalScale({2, 2, 2});
        auto* scaler = go->AddComponent<ManualScaler>();
        scaler->Ratio_16_x_9 = {{0, 10}, 0.25f};
        scaler->Ratio_19_5_x_9 = {{0, 100}, 0.6f};
        go->SetActive(true);
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_EQ(RT(go)->AnchoredPosition(), c.pos) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().z, c.scale) << c.w << "x" << c.h;
    }
    engine::Log::RemoveListener(listener);
    engine::Screen::SetSize(540, 960);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[Cur Ratio] ratio:2.16666666666667; h:2340; w:1080");
}

namespace {

// A scroll view 1000 units tall holding rows 200 tall with 20 between them and 10 above and below.
class CarouselTest : public UIWidgetsTest {
protected:
    void SetUp() override {
        UIWidgetsTest::SetUp();
        engine::RegisterUIComponents();
        RegisterUIScreenComponents();
        engine::Image* view = MakeImage(canvas->GetTransform(), "List", {0, 0, 1080, 1000});
        scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        GameObject* c = Node("Content", view->GetTransform());
        content = RT(c);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        scroll->content = content;
        scroll->viewport = RT(view->GetGameObject());
        GameObject* row = Node("Row", c->GetTransform());
        RT(row)->SetAnchorMin({0, 1});
        RT(row)->SetAnchorMax({1, 1});
        RT(row)->SetPivot({0.5f, 1});
        RT(row)->SetSizeDelta({0, 200});
        row->AddComponent<engine::Image>();
        row->AddComponent<CarouselScrollViewElement>();
        list = view->GetGameObject()->AddComponent<CarouselScrollView>();
        list->viewPortRT = RT(view->GetGameObject());
        list->contentRT = content;
        list->elemTemplate = row;
        list->paddingTop = 10;
        list->paddingBottom = 10;
        list->elSpacing = 20;
        list->OnElementChangedEvent.Add(&changed, [this](ICarouselScrollViewElementPublic* e) { changed.push_back(e->ElemID()); });
        templ = row;
    }
    // The indexes of the live rows, by their position from the top.
    std::vector<int> Rows() const {
        std::vector<std::pair<float, int>> rows;
        for (engine::Transform* t : content->Children()) {
            GameObject* go = t->GetGameObject();
            if (go == templ || !go->ActiveSelf()) continue;
            auto* e = go->GetComponent<CarouselScrollViewElement>();
            rows.emplace_back(-static_cast<RectTransform*>(t)->AnchoredPosition().y, e->ElemID());
        }
        std::sort(rows.begin(), rows.end());
        std::vector<int> out;
        for (const auto& r : rows) out.push_back(r.second);
        return out;
    }
    // Scrolls the content so that its top is `y` units above the viewport's top, one event.
    void ScrollTo(float y) {
        content->SetAnchoredPosition({0, y});
        Frame();
    }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    CarouselScrollView* list = nullptr;
    GameObject* templ = nullptr;
    std::vector<int> changed;
};

}  // namespace

// Rows fill the window and one spare waits; a list that fits makes no spare and never moves a row.
TEST_F(CarouselTest, InitMakesTheRowsThatFitAndOneSpare) {
    struct Case {
        int count, rows;
        bool spare;
        float contentHeight;
    };
    // Five rows reach 10 + 5*200 + 4*20 = 1090 >= 1000; the sixth is the spare.
    const Case cases[] = {{50, 6, true, 10 + 50 * 200 + 49 * 20 + 10}, {3, 3, false, 10 + 3 * 200 + 2 * 20 + 10},
                          {0, 0, false, 20}};
    for (const Case& c : cases) {
        const auto made = list->Init(c.count);
        Frame();  // rows of the earlier list are gone at the end of the frame
        EXPECT_EQ(static_cast<int>(made.size()), c.rows) << c.count;
        EXPECT_EQ(list->HasSpareElement(), c.spare) << c.count;
        EXPECT_FLOAT_EQ(content->Size().y, c.contentHeight) << c.count;
        EXPECT_FALSE(templ->ActiveSelf());
        std::vector<int> expected;
        for (int i = 0; i < c.rows; ++i) expected.push_back(i);
        EXPECT_EQ(Rows(), expected) << c.count << ": an earlier list's rows are not left behind";
        EXPECT_EQ(static_cast<int>(content->Children().size()), c.rows + 1) << c.count;
    }
    ScrollTo(5);
    ScrollTo(0);
    EXPECT_TRUE(changed.empty()) << "a list without a spare row moves none";
}

// Scrolling down the list moves the row that left the top to the bottom, one row per scroll event,
// so a fling over several rows is caught up over the following events; scrolling back brings them back.
TEST_F(CarouselTest, EachScrollEventMovesAtMostOneRow) {
    list->Init(50);
    Frame();
    ScrollTo(300);  // the spare row 5 is not fully in view yet
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ScrollTo(360);  // now it is (its bottom is 1360 below the top), and row 0 has left
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(changed, std::vector<int>{6});
    ScrollTo(360 + 230 * 3);  // a fling of three more rows
    EXPECT_EQ(Rows(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    ScrollTo(360 + 230 * 3 + 1);
    ScrollTo(360 + 230 * 3 + 2);
    EXPECT_EQ(Rows(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    ScrollTo(360 + 230 * 3 + 3);
    EXPECT_EQ(Rows(), (std::vector<int>{4, 5, 6, 7, 8, 9})) << "caught up: no more moves";
    EXPECT_EQ(changed, (std::vector<int>{6, 7, 8, 9}));
    ScrollTo(230 * 3);
    EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    for (float y = 230 * 3; y >= 0; y -= 23) ScrollTo(y);
    ScrollTo(0);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Going to a row scrolls down to it and the rows follow; a list with no room to scroll, and a row
// above where the list is, leave it where it is.
TEST_F(CarouselTest, GoToIndexScrollsDownOnlyAndNeverWithoutRoom) {
    list->Init(50);
    Frame();
    list->GoToIndex(10);
    Frame();
    const float room = content->Size().y - 1000;
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 230.0f * 10 / room, 0.006f);
    const std::vector<int> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.front(), 10);
    EXPECT_GE(rows.back(), 10 + 4);
    list->GoToIndex(2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 230.0f * 10 / room, 0.006f) << "never back up";

    struct Case {
        int count;
    };
    for (const Case& c : {Case{3}, Case{4}}) {  // 3 rows are 660 units tall, 4 rows 880: both fit
        list->Init(c.count);
        Frame();
        list->GoToIndex(2);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << c.count << ": the list stays where it is";
    }
}
