// The press of every button: the click sound on finger down and the shrink while held, on their own
// and on the main canvas's buttons; and where the other small widgets sit on the main canvas.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "game/ui/ScreensTestSupport.h"
#include "game/state/GlobalGameData.h"
#include "ui/ButtonAnim.h"
#include "ui/GameAudio.h"
#include "ui/MainCanvasParts.h"
#include "ui/SoundClickOnBtn.h"
#include "ui/SoundsController.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::ui::ButtonAnim;
using brenlow::ui::SoundClickOnBtn;
using engine::Vector2;

// One button of 200×200 canvas units (100×100 px) centred at (150, 150) px, with its press feedback,
// the game's audio on a recording device and sounds switched on; tweens run with the frames.
class ButtonPressFeedbackTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::EngineModules::InstallAll();
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        engine::AudioDevice::SetCurrent(&device);
        brenlow::ui::GameAudio::Build(nullptr);
        GlobalGameData::SetSoundsEnabled(true);
        canvas = MakeCanvas();
        engine::Image* img = MakeImage(canvas->GetTransform(), "Btn", {200, 200, 200, 200});
        RT(img->GetGameObject())->SetPivot({0.5f, 0.5f});
        RT(img->GetGameObject())->SetAnchoredPosition({300, 300});
        go = img->GetGameObject();
        button = go->AddComponent<engine::Button>();
        button->onClick.Add(&clicks, [this] { ++clicks; });
        go->AddComponent<SoundClickOnBtn>();
        anim = go->AddComponent<ButtonAnim>();
    }
    void TearDown() override {
        engine::AudioDevice::SetCurrent(nullptr);
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        UIFixture::TearDown();
    }
    static void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }
    void Down(Vector2 at) { events.Process({true, true, false, at}); }
    void Up(Vector2 at) {
        if (at != events.Pointer().position) events.Process({true, false, false, at});
        events.Process({false, false, true, at});
    }
    float Scale() const { return go->GetTransform()->LocalScale().x; }
    int Clicks() const { return device.Count(engine::AudioEvent::Kind::Play, "click"); }

    engine::RecordingAudioDevice device;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* go = nullptr;
    engine::Button* button = nullptr;
    ButtonAnim* anim = nullptr;
    int clicks = 0;
};

}  // namespace

// Held, the button shrinks to 0.9 within 0.05 s and the click sounds at the touch, before any
// release; let go, it is back at full size 0.05 s later and the tap counts.
TEST_F(ButtonPressFeedbackTest, AFingerDownClicksAndShrinksTheButtonAndReleaseSpringsItBack) {
    Down({150, 150});
    EXPECT_EQ(Clicks(), 1) << "the click sounds on the touch itself";
    EXPECT_EQ(clicks, 0);
    engine::FrameLoop::RunFrames(1);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_GT(Scale(), 0.9f) << "the shrink takes a few frames, not one";
    Play(0.1);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_TRUE(anim->IsAnimated());
    Up({150, 150});
    EXPECT_EQ(clicks, 1);
    Play(0.1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(anim->IsAnimated());
    EXPECT_EQ(Clicks(), 1) << "the release makes no second click";
}

// A locked button neither moves nor stays small; the sound still answers the touch. A button locked
// or hidden while a finger holds it is back at full size, not left shrunk for good.
TEST_F(ButtonPressFeedbackTest, ALockedButtonStaysStillAndNoButtonIsLeftShrunk) {
    struct Case {
        const char* name;
        bool lockBefore;  // locked before the finger goes down
        bool lockHeld;    // locked while held
        bool hideHeld;    // hidden while held, shown again after the release
    };
    const Case cases[] = {
        {"locked before the touch", true, false, false},
        {"locked while held", false, true, false},
        {"hidden while held", false, false, true},
    };
    for (const Case& c : cases) {
        button->SetInteractable(!c.lockBefore);
        const int before = Clicks();
        Down({150, 150});
        Play(0.1);
        EXPECT_EQ(Clicks(), before + 1) << c.name;
        EXPECT_FLOAT_EQ(Scale(), c.lockBefore ? 1.0f : 0.9f) << c.name;
        if (c.lockHeld) button->SetInteractable(false);
        if (c.hideHeld) go->SetActive(false);
        Up({150, 150});
        if (c.hideHeld) go->SetActive(true);
        Play(0.1);
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << c.name;
        EXPECT_FALSE(anim->IsAnimated()) << c.name;
        button->SetInteractable(true);
    }
}

// The shrink may go to another object (the face of a bigger control) and by another amount.
TEST_F(ButtonPressFeedbackTest, TheTargetAndTheScaleAreSettings) {
    engine::GameObject* face = engine::GameObject::CreateWith<engine::RectTransform>("Face", go->GetTransform());
    anim->targetTransform = face->GetTransform();
    anim->pointerDownSizeScale = 0.8f;
    Down({150, 150});
    Play(0.1);
    EXPECT_FLOAT_EQ(face->GetTransform()->LocalScale().y, 0.8f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Up({150, 150});
    Play(0.1);
    EXPECT_FLOAT_EQ(face->GetTransform()->LocalScale().y, 1.0f);
}

// The click goes through the interface sounds, so it is silent while sounds are off.
TEST_F(ButtonPressFeedbackTest, TheClickIsSilentWhileSoundsAreOff) {
    GlobalGameData::SetSoundsEnabled(false);
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(clicks, 1);
}

// A tap near the edge: the button shrinks away from under the finger while held, and the release
// still counts as its tap, also after the finger slid there along the button. Outside the pressed
// rectangle, or once a popup covers the spot the finger slid to, it does not.
TEST_F(ButtonPressFeedbackTest, ATapNearTheEdgeOfTheShrunkButtonStillCounts) {
    struct Case {
        const char* name;
        Vector2 down, up;
        bool cover;  // a blocker over the whole screen appears while the finger is held
        int clicks;
    };
    const Case cases[] = {
        {"near the right edge", {198, 150}, {198, 150}, false, 1},
        {"near the bottom-left corner", {102, 102}, {103, 101}, false, 1},
        {"slid to the right edge", {150, 150}, {198, 150}, false, 1},
        {"released off the button", {198, 150}, {260, 150}, false, 0},
        {"slid to the edge and covered", {150, 150}, {198, 150}, true, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Down(c.down);
        Play(0.1);
        ASSERT_FLOAT_EQ(Scale(), 0.9f) << c.name;
        engine::Image* blocker = c.cover ? MakeFullImage(canvas->GetTransform(), "Blocker") : nullptr;
        Up(c.up);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        if (blocker) engine::DestroyImmediate(blocker->GetGameObject());
        Play(0.1);
    }
}

namespace {

// The main canvas as the game builds it.
class MainCanvasWidgetsTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
    }
    void TearDown() override {
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        ScreensFixture::TearDown();
    }
    brenlow::ui::MainCanvasParts parts;
};

}  // namespace

// Every button of every screen and panel that the player sees clicks and shrinks, about its own
// centre, under the finger (an invisible catcher of taps beside a panel does neither).
TEST_F(MainCanvasWidgetsTest, EveryButtonOfTheGameHasTheClickAndThePress) {
    const std::vector<engine::Button*> buttons = parts.root->GetComponentsInChildren<engine::Button>(true);
    ASSERT_GE(buttons.size(), 10u);
    std::set<std::string> names;
    for (engine::Button* b : buttons) {
        engine::GameObject* go = b->GetGameObject();
        const engine::Graphic* face = b->TintTarget();
        if (!face || face->color.a <= 0) continue;
        names.insert(go->Name());
        EXPECT_NE(go->GetComponent<SoundClickOnBtn>(), nullptr) << go->Name();
        ButtonAnim* anim = go->GetComponent<ButtonAnim>();
        ASSERT_NE(anim, nullptr) << go->Name();
        EXPECT_EQ(anim->targetBtn.Get(), b) << go->Name();
        auto* rt = dynamic_cast<engine::RectTransform*>(go->GetTransform());
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->Pivot(), Vector2(0.5f, 0.5f)) << go->Name() << " shrinks towards an edge";
    }
    for (const char* name : {"SettingsButton", "HintButton", "NextButton", "OkButton", "Close", "GetButton"})
        EXPECT_TRUE(names.count(name)) << name;
}

// The caption flashes when the level moves on (not when the game first shows it); the picture area
// fills the room between the panels; the confetti turns while it is up.
TEST_F(MainCanvasWidgetsTest, TheCaptionGlowsThePictureAreaFitsAndTheConfettiTurns) {
    engine::GameObject* glow = parts.topPanel->Find("LevelCaption/Glow")->GetGameObject();
    EXPECT_FALSE(glow->ActiveSelf());
    GlobalGameData::SetLevel(GlobalGameData::Level() + 1);
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_EQ(glow->GetComponent<engine::Text>()->text,
              parts.topPanel->Find("LevelCaption")->GetComponent<engine::Text>()->text);
    Play(0.6);
    EXPECT_FALSE(glow->ActiveSelf());

    const engine::Rect area = parts.pictureArea->GetWorldRect();
    EXPECT_NEAR(area.YMax(), parts.topPanel->GetWorldRect().y, 0.01f);
    EXPECT_NEAR(area.y, parts.bottomPanel->GetWorldRect().YMax(), 0.01f);

    parts.confetti->SetActive(true);
    Play(1.25);
    EXPECT_NEAR(parts.confetti->GetTransform()->LocalEulerAngles().z, 90.0f, 1.5f);
}
