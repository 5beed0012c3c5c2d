/*
 * Plays whole strokes against a real level scene and checks what the player is shown and hears
 * afterwards. Pointer samples reach the drawing area, the scene manager judges the stroke, and the
 * attached result feedback turns the verdict into line fades, marks, rings and sounds. Sounds are
 * counted on a recording device and marks by their object names. The scene has to be initialised
 * before the feedback is attached, and the line may subscribe to the area on either side of that
 * initialisation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "game/CheckMarksPool.h"
#include "game/DrawLineMouseDrag.h"
#include "game/EraseSoundPlayer.h"
#include "game/FeedbackMark.h"
#include "game/StrokeResultFeedback.h"
#include "game/state/GlobalGameData.h"
#include "ui/GameAudio.h"

using brenlow::game::GameSceneManager;
using brenlow::game::GlobalGameData;
using engine::FrameLoop;
using engine::Vector2;

namespace {

// A level scene with the main scene's stroke feedback attached, the game's audio on a recording
// device, and sounds switched on.
class StrokeResultFeedbackTest : public quarrow::test::LevelSceneFixture {
protected:
    // Saved preferences and global state are cleared before sounds are switched on, or the reset
    // would undo the setting. The recording device becomes current before the game's audio is
    // built, so that the audio plays into it.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        GlobalGameData::SetSoundsEnabled(true);
        engine::AudioDevice::SetCurrent(&device);
        brenlow::ui::GameAudio::Build(nullptr);
    }
    // The scenes go first, while the audio device is still in place. The device is a member of
    // this fixture, so it must stop being current before the fixture is gone. Clearing the state
    // and preferences keeps the sound setting from reaching the next test.
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::AudioDevice::SetCurrent(nullptr);
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        LevelSceneFixture::TearDown();
    }

    // The corridor level with three targets; the feedback subscribes to the area before the scene does
    // when `lineFirst`, after it otherwise, so the judgement reaches the line after or before its up.
    GameSceneManager* Level(bool lineFirst = true) {
        // The region spans x from 40 to 472 and y from 226 to 286, with the targets along its
        // middle line. A stroke along y = 256 stays inside, and its length decides how many
        // targets it touches.
        GameSceneManager* mgr = MakeScene({40, 226, 472, 286}, {{"circle_id1", {100, 256}}, {"circle_id2", {256, 256}},
                                                                {"circle_id3", {400, 256}}});
        if (lineFirst) {
            feedback = brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
            FrameLoop::RunFrames(1);  // the line's Start subscribes it
            InitAndWait(mgr);
        } else {
            InitAndWait(mgr);
            feedback = brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
            FrameLoop::RunFrames(1);
        }
        feedback.result->Attach(mgr);
        return mgr;
    }
    engine::LineRenderer* Line() const { return feedback.line->Line.Get(); }
    // Counts active objects with exactly this name. Marks that are kept but switched off do not
    // count, which is how the tests tell a hidden ring from a shown one.
    static int Active(const std::string& name) {
        int n = 0;
        for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) n += t->GetGameObject()->Name() == name;
        return n;
    }
    // Counts the starts of a clip since the events were last cleared, so tests clear them once the
    // level is ready.
    int Played(const std::string& clip) const { return device.Count(engine::AudioEvent::Kind::Play, clip); }
    // One pointer sample a frame through engine::Input, as the window delivers them.
    void Hold(Vector2 world) {
        engine::Input::QueuePointer(ToScreen(world), true);
        FrameLoop::RunFrames(1);
    }
    void Lift(Vector2 world) {
        engine::Input::QueuePointer(ToScreen(world), false);
        FrameLoop::RunFrames(1);
    }

    engine::RecordingAudioDevice device;
    brenlow::game::StrokeFeedback feedback;
};

// Runs the same wrong stroke with both subscription orders. When the line hears the release first,
// it has to keep its points long enough for the verdict that follows; the visible result must be
// the same either way.
TEST_F(StrokeResultFeedbackTest, AStrokeThatLeavesShowsWhereInTheErrorColourAndFadesOut) {
    for (const bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst ? "the line hears the release first" : "the judgement comes first");
        // The framework has already run SetUp once, so the scenes are dropped and it is run again
        // to give each pass a level of its own.
        engine::SceneManager::Reset();
        SetUp();
        GameSceneManager* mgr = Level(lineFirst);
        device.ClearEvents();
        // Through the first target, then up out of the corridor at x = 180.
        RouteStroke({{60, 256}, {180, 256}, {180, 330}}, 4);
        ASSERT_EQ(mgr->WrongTryCount(), 1);

        engine::LineRenderer* line = Line();
        EXPECT_GT(line->PositionCount(), 2) << "the wrong stroke's line is still there";
        EXPECT_TRUE(feedback.line->IsFading());
        EXPECT_NEAR(line->startColor.r, feedback.result->errorColor.r, 1e-4);
        EXPECT_NEAR(line->endColor.g, feedback.result->errorColor.g, 1e-4);
        ASSERT_EQ(Active("ExitMark"), 1);
        const engine::Vector3 exit = engine::GameObject::Find("ExitMark")->GetTransform()->Position();
        EXPECT_NEAR(exit.x, 180, 0.5);
        // The stroke climbs along x = 180 and crosses the upper edge at y = 286, so the cross
        // belongs there and not at the release point, y = 330.
        EXPECT_NEAR(exit.y, 286, 0.5);
        EXPECT_EQ(Active("MissPulse"), 2) << "one ring for each target it missed";
        EXPECT_EQ(Played("wrong"), 1);
        EXPECT_EQ(Played("pop"), 1) << "the first target lit up as it was touched";

        FrameLoop::RunSeconds(0.2);
        EXPECT_GT(line->PositionCount(), 0);
        // 0.2 s into a fade of 0.5 s, an even fade would stand at 0.6. The bounds ask for a line
        // that is clearly fading but not yet gone.
        EXPECT_LT(line->startColor.a, 0.7f);
        EXPECT_GT(line->startColor.a, 0.3f);
        FrameLoop::RunSeconds(0.3);
        EXPECT_EQ(line->PositionCount(), 0) << "gone after 0.5 s";
        EXPECT_FALSE(feedback.line->IsFading());
        EXPECT_EQ(line->startColor, feedback.line->m_LineColor) << "the next stroke draws in the line's colour";
        // This makes 0.7 s since the release, by which time the rings are done. The cross lasts
        // longer and is checked at 1.5 s.
        FrameLoop::RunSeconds(0.2);
        EXPECT_EQ(Active("MissPulse"), 0) << "the rings pulse once";
        FrameLoop::RunSeconds(0.8);
        EXPECT_EQ(Active("ExitMark"), 0) << "the cross fades too";
    }
}

// Covers marks that appear during a stroke, the ring for a missed target, and the clean-up when
// the next stroke begins, which must not wait for the old fades to end.
TEST_F(StrokeResultFeedbackTest, TouchedTargetsLightUpAndANewStrokeStartsClean) {
    GameSceneManager* mgr = Level();
    device.ClearEvents();
    Hold({60, 256});
    EXPECT_EQ(Active("CheckMark"), 0);
    // The sample jumps from x = 60 to 150, past the target at 100. The path between two samples
    // counts, not just the samples themselves, so a fast finger still touches it.
    Hold({150, 256});
    EXPECT_EQ(Active("CheckMark"), 1);
    const engine::Vector3 first = feedback.result->checkMarks->CheckMarks()[0]->GetTransform()->Position();
    EXPECT_EQ(first, engine::Vector3(100, 256, 0)) << "on the target itself";
    Hold({300, 256});
    EXPECT_EQ(Active("CheckMark"), 2);
    EXPECT_EQ(Played("pop"), 2);
    // Stops short of the third: one ring, on it, and no cross (it never left the region).
    Lift({300, 256});
    EXPECT_EQ(Active("MissPulse"), 1);
    EXPECT_EQ(Active("ExitMark"), 0);
    const engine::Vector3 ring = feedback.result->MissPulses()[0]->GetTransform()->Position();
    EXPECT_EQ(ring, engine::Vector3(400, 256, 0));

    // The next stroke takes the marks of the last one away and reuses the ring.
    Hold({60, 256});
    EXPECT_EQ(Active("CheckMark"), 0);
    EXPECT_EQ(Active("MissPulse"), 0);
    EXPECT_EQ(Line()->PositionCount(), 2) << "a fresh dot, the faded stroke gone";
    EXPECT_EQ(Line()->startColor, feedback.line->m_LineColor);
    // One jump from 60 to 450 passes all three targets inside the region and solves the level, so
    // the count of wrong tries stays at 1.
    Hold({450, 256});
    Lift({450, 256});
    EXPECT_EQ(mgr->WrongTryCount(), 1);
    EXPECT_EQ(Played("wrong"), 1);
    EXPECT_EQ(Active("MissPulse"), 0) << "a solving stroke shows no fault";
    EXPECT_EQ(Line()->PositionCount(), 0);
    // The ring of the first stroke is hidden but still held, ready to be used again, so the list
    // neither grows nor empties.
    EXPECT_EQ(feedback.result->MissPulses().size(), 1u);
}

// Sound and sight are separate: the setting silences the clips while the marks go on. Detaching
// then removes the marks and cuts the feedback off from the scene.
TEST_F(StrokeResultFeedbackTest, SilentWhileSoundsAreOffAndAttachedToOneSceneAtATime) {
    GlobalGameData::SetSoundsEnabled(false);
    GameSceneManager* mgr = Level();
    device.ClearEvents();
    // Ends at x = 150, after the first target, so the targets at 256 and 400 are missed and two
    // rings are due.
    RouteStroke({{60, 256}, {150, 256}}, 4);
    EXPECT_EQ(mgr->WrongTryCount(), 1);
    EXPECT_EQ(Played("pop"), 0);
    EXPECT_EQ(Played("wrong"), 0);
    EXPECT_EQ(Played("eraser_loop"), 0) << "the noise does not start either";
    EXPECT_EQ(Active("MissPulse"), 2) << "the marks still show";

    // Detached: the scene's strokes leave no marks; attaching another drops this one.
    feedback.result->Detach();
    FrameLoop::RunFrames(1);
    EXPECT_EQ(Active("MissPulse"), 0);
    EXPECT_EQ(Active("CheckMark"), 0);
    // The same wrong stroke as before, now with nobody listening to the verdict: no marks appear,
    // and the line is not held back to fade.
    RouteStroke({{60, 256}, {150, 256}}, 4);
    EXPECT_EQ(Active("MissPulse"), 0);
    EXPECT_EQ(Active("CheckMark"), 0);
    EXPECT_FALSE(feedback.line->IsFading());
}

// The noise is fed by distance moved, not by the finger being down. A press starts the loop at
// volume 0, movement raises it, and resting lets it fade while the stroke is still going on.
TEST_F(StrokeResultFeedbackTest, TheNoiseFollowsTheFingersMovement) {
    Level();
    brenlow::game::EraseSoundPlayer* noise = feedback.noise;
    ASSERT_NE(noise, nullptr);
    device.ClearEvents();
    Hold({60, 256});
    EXPECT_TRUE(noise->Started());
    EXPECT_FLOAT_EQ(noise->LastVolume(), 0);
    // Fourteen moves of 4 units, from 64 to 116, feed the fade in successive frames.
    for (float x = 64; x < 120; x += 4) Hold({x, 256});
    EXPECT_GT(noise->LastVolume(), 0.1f);
    EXPECT_EQ(Played("eraser_loop"), 1) << "one loop whose volume moves";
    // Held still: the noise dies away.
    for (int i = 0; i < 30; ++i) Hold({116, 256});
    EXPECT_FLOAT_EQ(noise->LastVolume(), 0);
    EXPECT_FALSE(noise->Fading());
    Lift({116, 256});
    EXPECT_FALSE(noise->Started());
}

}  // namespace
