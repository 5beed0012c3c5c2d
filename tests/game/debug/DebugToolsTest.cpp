/*
 * Drives the debug tools over a real main canvas and judges them by visibility, log lines and
 * stored state. One plain test feeds text to the level parser; the others share a fixture that
 * clears preferences and game state, builds the canvas and collects log messages. A tap travels as
 * a queued press and a queued release with a frame after each, so the checks look at the canvas
 * after both were handled. The development flag has to be on before a builder is called, since the
 * builders give null without it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "debug/AnimatedCursor.h"
#include "debug/AnimatedCursor_CustomPart.h"
#include "debug/DebugDisableOptionsPanel.h"
#include "debug/DebugPanel.h"
#include "debug/DebugTools.h"
#include "debug/ReporterMessageReceiver.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIQuery.h"
#include "game/state/GlobalGameData.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/BackActionRouter.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::debug::DebugPanel;
using brenlow::debug::DebugTools;
using brenlow::game::GlobalGameData;

// Not a whole number, past the last level, and the levels that entries stand for.
TEST(DebugPanelEntry, EntriesAreWholeLevelNumbersOrRefused) {
    // An empty level stands for a refusal, so one comparison with the parser's answer covers both
    // the number and the fact of being refused.
    struct Case {
        const char* entry;
        std::optional<int> level;
        const char* reason;  // a part of the refusal
    };
    // Small numbers are raised to the first level, so "0" and "-5" both give 1, and 1000000000 is
    // the last number accepted. A value with too many digits is refused whatever its sign:
    // "-99999999999999999999" is past the last level although "-5" is taken as 1.
    const Case cases[] = {
        {"7", 7, ""},
        {" 12 ", 12, ""},
        {"+3", 3, ""},
        {"2", 2, ""},
        {"1", 1, ""},
        {"0", 1, ""},
        {"-5", 1, ""},
        {"1000000000", 1'000'000'000, ""},
        {"abc", std::nullopt, "is not a whole number"},
        {"7a", std::nullopt, "is not a whole number"},
        {"1.5", std::nullopt, "is not a whole number"},
        {" ", std::nullopt, "is not a whole number"},
        {"+", std::nullopt, "is not a whole number"},
        {"1000000001", std::nullopt, "is past the last level"},
        {"99999999999999999999", std::nullopt, "is past the last level"},
        {"-99999999999999999999", std::nullopt, "is past the last level"},
    };
    for (const Case& c : cases) {
        // Names the entry in a failure, since the cases share the same checks.
        SCOPED_TRACE(c.entry);
        std::string why;
        EXPECT_EQ(DebugPanel::ParseLevel(c.entry, why), c.level);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A refusal quotes the entry as it was typed, blanks included: for " " the text must hold
        // a quote, a space and a quote.
        if (!c.level) {
            EXPECT_NE(why.find(std::string("\"") + c.entry + "\""), std::string::npos) << why;
        }
    }
}

// The main canvas with the debug tools over it, on a fresh game state.
class DebugToolsTest : public quarrow::test::ScreensFixture {
protected:
    // The listener is added last, so messages logged while the canvas is built are not collected.
    // Turning the console off does not stop listeners, which is what the log checks rely on.
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        // The callback holds the fixture's address and writes into its list, so it has to be
        // removed before the fixture goes away.
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    // The listener goes first, so nothing logged during the clean-up reaches the list. State and
    // preferences are wiped here as well as in the set-up, which keeps a level or setting stored
    // by one test out of the next.
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        ScreensFixture::TearDown();
    }
    static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
    // An object that cannot be found counts as not visible, so a false answer covers both a hidden
    // object and one that does not exist.
    static bool Visible(const std::string& name) {
        engine::GameObject* go = Named(name);
        return go && engine::UIQuery::IsVisible(go);
    }
    // Needs an object that exists and has a place on the screen, because the centre is used
    // without a check. The centre is read once, so press and release land on the same spot even if
    // the press moves the object.
    void Tap(engine::GameObject* go) {
        const engine::Vector2 at = *engine::UIQuery::ScreenCenterOf(go);
        engine::Input::QueuePointer(at, true);
        // The press gets a frame of its own, so the release is handled as a later step and not
        // together with it.
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    }
    // Looks for the text anywhere in a message, over the lines gathered since the list was last
    // cleared.
    bool Logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    brenlow::ui::MainCanvasParts parts;
    std::vector<std::string> lines;
    // The handle that removes the listener again.
    std::uint64_t mListener = 0;
};

// Outside development builds none of the tools exists.
TEST_F(DebugToolsTest, NothingExistsOutsideDevelopmentBuilds) {
    // Stops the test here if the flag is on, because the checks below hold just for a build
    // without the tools.
    ASSERT_FALSE(engine::Application::IsDevelopmentBuild()) << "the tests build without the development option";
    DebugTools::BuildLogFile();
    const DebugTools::Panels panels = DebugTools::BuildPanels(parts, nullptr);
    EXPECT_EQ(DebugTools::BuildCursor(), nullptr);
    // One frame is run before looking, so an object that appears with its first update would be
    // found too.
    Frame();
    EXPECT_EQ(panels.canvas, nullptr);
    EXPECT_EQ(panels.panel, nullptr);
    // The scene is searched by name besides checking the returned pointers, which catches an
    // object that was created but not handed back.
    for (const char* name : {"DebugCanvas", "DebugBtn", "InputField", "RestartBtn", "Reporter", "CursorCanvas"})
        EXPECT_EQ(Named(name), nullptr) << name;
    EXPECT_EQ(engine::FindObjectOfType<brenlow::debug::ReporterMessageReceiver>(), nullptr);
    EXPECT_TRUE(engine::Input::CursorVisible());
}

// In a development build the opener shows over the game; it opens the level entry with the current
// level in it; an entry that is no level number changes nothing, with one line; without a level being
// played the jump is refused, also with one line.
TEST_F(DebugToolsTest, TheOpenerShowsTheEntryAndBadEntriesChangeNothing) {
    engine::Application::SetDevelopmentBuild(true);
    // Level 4 serves twice: as the text expected in the opened entry and as the value that the
    // refused entries must leave alone.
    GlobalGameData::SetLevel(4);
    const DebugTools::Panels panels = DebugTools::BuildPanels(parts, nullptr);
    ASSERT_NE(panels.panel, nullptr);
    Frame();
    EXPECT_TRUE(Visible("DebugBtn"));
    EXPECT_FALSE(Visible("InputField"));
    EXPECT_FALSE(Visible("RestartBtn"));
    EXPECT_FALSE(Visible("DebugDisableOptionsPanel"));
    EXPECT_TRUE(engine::UIQuery::IsReachable(Named("DebugBtn"))) << "nothing of the game covers the opener";

    Tap(Named("DebugBtn"));
    EXPECT_TRUE(Visible("InputField"));
    EXPECT_TRUE(Visible("RestartBtn"));
    EXPECT_TRUE(Visible("AdDebugBtn"));
    EXPECT_TRUE(Visible("DisableOptionsBtn"));
    // The opener is locked while its panel is open, and it is unlocked again when the panel
    // closes.
    EXPECT_FALSE(panels.panel->DebugBtn->IsInteractable());
    engine::InputField* field = panels.panel->inputField.Get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "4");

    // One entry fails as text, the other is a number past the limit of 1000000000, so both kinds
    // of refusal pass through the button.
    for (const char* entry : {"abc", "9999999999"}) {
        // Cleared for each entry, so the count of one below belongs to this tap alone.
        lines.clear();
        field->SetText(entry);
        Tap(Named("RestartBtn"));
        EXPECT_TRUE(Logged(std::string("[DebugPanel] the level entry \"") + entry + "\"")) << entry;
        EXPECT_EQ(lines.size(), 1u) << entry;
        EXPECT_EQ(GlobalGameData::Level(), 4) << entry;
        EXPECT_TRUE(Visible("InputField")) << "the entry stays open to be mended";
    }
    lines.clear();
    field->SetText("");
    Tap(Named("RestartBtn"));
    EXPECT_TRUE(lines.empty()) << "an empty entry does nothing";

    // This entry is a valid level, so it gets past the parser and is refused at the next step,
    // where a running level is needed.
    field->SetText("7");
    Tap(Named("RestartBtn"));
    EXPECT_TRUE(Logged("[DebugPanel] no level is being played")) << "no play controller here";
    EXPECT_EQ(GlobalGameData::Level(), 4);
    EXPECT_NE(engine::PlayerPrefs::GetInt("bernlow_quarrow_level", 0), 7) << "nothing stored either";

    // Enabled again, the panel starts closed.
    panels.panel->GetGameObject()->SetActive(false);
    // The refused jump left the panel open, so the closed entry and the unlocked opener below come
    // from switching the object off and on.
    panels.panel->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_FALSE(Visible("InputField"));
    EXPECT_TRUE(panels.panel->DebugBtn->IsInteractable());
}

// The hiding panel fades out the hint button with the gear, the hint prompt and the level caption,
// and brings them back; what it hid stays hidden after it closes.
TEST_F(DebugToolsTest, TheHidingPanelHidesAndShowsThePartsOfTheInterface) {
    engine::Application::SetDevelopmentBuild(true);
    const DebugTools::Panels panels = DebugTools::BuildPanels(parts, nullptr);
    Frame();
    Tap(Named("DebugBtn"));
    // The button for the hiding panel shows up with the level entry, so the opener has to be
    // tapped first.
    Tap(Named("DisableOptionsBtn"));
    ASSERT_TRUE(Visible("DebugDisableOptionsPanel"));
    brenlow::debug::DebugDisableOptionsPanel* options = panels.options;
    EXPECT_EQ(brenlow::debug::DebugDisableOptionsPanel::sInstance, options);
    EXPECT_TRUE(options->tgUI->IsOn());
    // The parts must be on screen to begin with, or finding them hidden later would prove nothing
    // about the switches.
    ASSERT_TRUE(Visible("HintButton"));
    ASSERT_TRUE(Visible("SettingsButton"));
    ASSERT_TRUE(Visible("LevelCaption"));

    // One switch covers the hint button and the gear together; the level caption has its own and
    // must stay.
    Tap(options->tgUI->GetGameObject());
    EXPECT_FALSE(options->UIEnabled());
    EXPECT_FALSE(Visible("HintButton"));
    EXPECT_FALSE(Visible("SettingsButton"));
    EXPECT_TRUE(Visible("LevelCaption"));
    Tap(options->tgLevel->GetGameObject());
    EXPECT_FALSE(Visible("LevelCaption"));
    Tap(options->tgDescr->GetGameObject());
    EXPECT_FALSE(options->DescriptionEnabled());
    EXPECT_FALSE(engine::UIQuery::IsVisible(parts.bottomPanel->GetGameObject()));

    Tap(options->closeBtn->GetGameObject());
    EXPECT_FALSE(Visible("DebugDisableOptionsPanel"));
    EXPECT_FALSE(Visible("HintButton")) << "closing the panel keeps what it hid hidden";
    Tap(Named("DisableOptionsBtn"));
    EXPECT_FALSE(options->tgUI->IsOn()) << "the switches show what is hidden";
    // Two of the three switches are turned back on. The one for the description stays off, and so
    // the hint prompt is not among the parts checked below.
    Tap(options->tgUI->GetGameObject());
    Tap(options->tgLevel->GetGameObject());
    EXPECT_TRUE(Visible("HintButton"));
    EXPECT_TRUE(Visible("SettingsButton"));
    EXPECT_TRUE(Visible("LevelCaption"));
    // Being drawn is not enough: a part that was faded out could be visible again and still let
    // taps through.
    EXPECT_TRUE(engine::UIQuery::IsReachable(Named("HintButton"))) << "shown again, it takes taps again";

    // The back action closes the hiding panel, then the level entry, then has nothing of theirs to close.
    ASSERT_NE(parts.backRouter, nullptr);
    // Each back action closes one layer, the last opened first, and returns true while it found
    // something to close.
    EXPECT_TRUE(parts.backRouter->Back());
    EXPECT_FALSE(Visible("DebugDisableOptionsPanel"));
    EXPECT_TRUE(Visible("InputField"));
    EXPECT_TRUE(parts.backRouter->Back());
    EXPECT_FALSE(Visible("InputField"));
    EXPECT_TRUE(Visible("DebugBtn"));
    EXPECT_TRUE(panels.panel->DebugBtn->IsInteractable());
    EXPECT_FALSE(parts.backRouter->Back());
}

// The drawn cursor hides the system pointer, shows once the pointer is seen, follows it, closes in
// while pressed and opens when released; gone, it gives the system pointer back.
TEST_F(DebugToolsTest, TheCursorFollowsThePointerAndAnimatesItsPress) {
    engine::Application::SetDevelopmentBuild(true);
    engine::GameObject* canvas = DebugTools::BuildCursor();
    ASSERT_NE(canvas, nullptr);
    auto* cursor = engine::FindObjectOfType<brenlow::debug::AnimatedCursor>();
    auto* part = engine::FindObjectOfType<brenlow::debug::AnimatedCursor_CustomPart>();
    ASSERT_TRUE(cursor && part);
    EXPECT_EQ(cursor->PartCount(), 1u);
    EXPECT_FALSE(engine::Input::CursorVisible());
    // A frame passes with no pointer event queued, so the cursor has no position yet.
    Frame();
    engine::GameObject* ring = Named("Ring");
    EXPECT_FALSE(engine::UIQuery::IsVisible(ring)) << "not drawn before the pointer was anywhere";

    // Pointer positions are in screen pixels and anchored positions in canvas units, so the
    // expected place is divided by this factor: at a factor of 2, the pixel 200 would be the unit
    // 100.
    const float scale = canvas->GetComponent<engine::Canvas>()->ScaleFactor();
    engine::Input::QueuePointer({200, 300}, false);
    Frame();
    EXPECT_TRUE(engine::UIQuery::IsVisible(ring));
    auto* rt = static_cast<engine::RectTransform*>(cursor->GetGameObject()->GetTransform());
    EXPECT_NEAR(rt->AnchoredPosition().x, 200 / scale, 0.01f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 300 / scale, 0.01f);
    EXPECT_FALSE(engine::UIQuery::ObjectAt({200, 300}) == ring) << "the cursor takes no taps";

    engine::Input::QueuePointer({220, 320}, true);
    Frame();
    // The state changes in the frame of the press, while the ring needs the 0.2 s that follow to
    // shrink to 0.72 of its size.
    EXPECT_EQ(part->CurrentState(), brenlow::debug::CursorStates::Down);
    Play(0.2);
    EXPECT_NEAR(ring->GetTransform()->LocalScale().x, 0.72f, 1e-3f);
    engine::Input::QueuePointer({220, 320}, false);
    Frame();
    EXPECT_EQ(part->CurrentState(), brenlow::debug::CursorStates::Idle);
    Play(0.2);
    EXPECT_NEAR(ring->GetTransform()->LocalScale().x, 1.0f, 1e-3f);

    engine::Input::SetCursorVisible(true);  // something showed it again
    Frame();
    EXPECT_FALSE(engine::Input::CursorVisible());
    // The frame after this call lets the destruction take effect, and the system pointer is
    // expected back after it.
    engine::Destroy(canvas);
    Frame();
    EXPECT_TRUE(engine::Input::CursorVisible());
}

}  // namespace
