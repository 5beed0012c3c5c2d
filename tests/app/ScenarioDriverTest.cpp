// The scenario verbs run against a small interface built in the test: what each one sees on screen,
// counts, reads from the preferences, waits for, and sends through the engine's input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScenarioDriver.h"
#include "ScenarioScript.h"
#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/modules/EngineModules.h"
#include "engine/net/WebRequestManager.h"
#include "game/state/BuildSettings.h"
#include "scenes/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIQuery.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "ui/RateGameScreen.h"

namespace fs = std::filesystem;
using namespace engine;
using quarrow::ScenarioDriver;
using quarrow::ScenarioScript;

namespace {

// Runs an action once the frame count reaches `frame`.
class AtFrame : public Behaviour {
public:
    // An absolute frame count, not a delay: callers that want a delay add Time::FrameCount()
    // themselves. Left at 0, the action runs at the first Update that finds it set.
    std::int64_t frame = 0;
    std::function<void()> action;

protected:
    void Update() override {
        // The exchange empties the member before the call, so the action runs once and later
        // updates find nothing to do. The comparison is "at least", so the action still runs if
        // the component first updates after its frame.
        if (action && Time::FrameCount() >= frame) std::exchange(action, {})();
    }
};

// What game code sees of the keys through the frame loop: every Back press it reads in Update.
class BackWatcher : public Behaviour {
public:
    int backPresses = 0;

protected:
    void Update() override {
        // GetKeyDown answers for the press and not for the time the key is held, so a key held
        // over several frames counts once.
        if (Input::GetKeyDown(KeyCode::Back)) ++backPresses;
    }
};

// The least input field: takes the text it is typed.
class TextField : public Behaviour, public ITextReceiver {
public:
    std::string text;
    void OnTextInput(std::string_view typed) override { text += typed; }

protected:
    // Input holds the focused receiver by pointer, so a destroyed field has to give up the focus
    // or typed text would go to a dead object.
    void OnDestroy() override { Input::ClearTextFocus(this); }
};

// Builds a fresh engine, a headless backend, an output folder and a canvas with one button named
// "Go" for each test. Tests write scripts as text, and Run turns the outcome into one string that
// can be compared with the exact error line.
class ScenarioDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineModules::ResetAll();
        Application::SetDataPath(QUARROW_SOURCE_DIR);
        EngineModules::RegisterAll();
        EngineModules::InstallAll();
        ASSERT_TRUE(backend.Init());
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder. A test that calls SetUp again gets the same name, so the old folder is
        // removed first and events.jsonl starts empty.
        outDir = fs::temp_directory_path() /
                 ("quarrow-driver-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        // The hooks are empty here, so verbs that need the game report that it is not available.
        // Tests that need a level make their own driver with hooks.
        driver = std::make_unique<ScenarioDriver>(backend, outDir.string(), quarrow::ScenarioHooks{}, ScenarioDriver::RunState{});

        canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        button = MakeButton("Go", {220, 400, 100, 60});
    }
    void TearDown() override {
        // The driver goes first because it was made on this backend, and the engine is reset
        // before the backend shuts down. The error code below keeps a failed folder removal from
        // throwing out of the teardown.
        driver.reset();
        EngineModules::ResetAll();
        backend.Shutdown();
        std::error_code ignored;
        fs::remove_all(outDir, ignored);
    }

    // An image under the canvas at pixel rectangle `r` (from the bottom-left).
    GameObject* MakeImage(const std::string& name, Rect r, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? parent : canvasGo->GetTransform());
        auto* rt = static_cast<RectTransform*>(go->GetTransform());
        // With both anchors and the pivot at the lower left corner, the anchored position is the
        // rectangle's own corner and the size delta is its full size. The "Go" button at {220,
        // 400, 100, 60} therefore covers x 220 to 320 and y 400 to 460.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        go->AddComponent<Image>();
        return go;
    }
    // The button sits on the same object as its image, so tests can reach the image through the
    // button to change its colour.
    Button* MakeButton(const std::string& name, Rect r) { return MakeImage(name, r)->AddComponent<Button>(); }

    // Parses and runs a script; "" when it ran to its end, else the error line.
    std::string Run(const std::string& text) {
        std::string error;
        auto script = ScenarioScript::Parse(text, error);
        if (!script) return "parse: " + error;
        // A script that does not parse gives a "parse: " prefix, which keeps it apart from a verb
        // that failed while running. Zero from the driver means that the script reached its end.
        return driver->Run(*script, error) == 0 ? std::string() : error;
    }

    // Reads the whole file from the start at each call, while the driver is still alive, so a
    // recorded line has to be in the file by the time RecordEvent returns. A file that does not
    // exist gives an empty string.
    std::string Events() const {
        std::ifstream in(outDir / "events.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Declared before the driver so that it outlives it: members are destroyed in reverse order.
    HeadlessBackend backend;
    fs::path outDir;
    std::unique_ptr<ScenarioDriver> driver;
    // This pointer and the button's belong to the objects of the latest SetUp. After a teardown
    // they are stale until the next SetUp fills them again.
    GameObject* canvasGo = nullptr;
    Button* button = nullptr;
};

}  // namespace

// Each way a button can stand between missing and ready, and what the three screen verbs say of it.
TEST_F(ScenarioDriverTest, VisibleMeansOnScreenUnfadedAndTakingTaps) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* whyNotVisible;  // expect-visible's reason; "" when it holds
        // Not simply the opposite of visible: a locked or covered button fails expect-visible and
        // expect-hidden alike, because it can be seen but takes no tap.
        bool hidden;                // expect-hidden holds
    };
    // The lambdas capture the fixture and not the button, since the loop rebuilds the scene for
    // each row and a button captured here would be dead by then.
    const std::vector<Case> cases = {
        {"ready", [] {}, "", false},
        {"inactive", [this] { button->GetGameObject()->SetActive(false); },
         "there is no active UI object named \"Go\"", true},
        {"off screen", [this] {
             static_cast<RectTransform*>(button->GetGameObject()->GetTransform())->SetAnchoredPosition({2000, 400});
         }, "\"Go\" is not visible on screen", true},
        {"faded out by a canvas group", [this] { canvasGo->AddComponent<CanvasGroup>()->alpha = 0; },
         "\"Go\" is not visible on screen", true},
        {"transparent", [this] { button->GetComponent<Image>()->color.a = 0; },
         "\"Go\" is not visible on screen", true},
        {"not interactable", [this] { button->SetInteractable(false); },
         "\"Go\" is visible but its button is not interactable", false},
        {"locked by a canvas group", [this] { canvasGo->AddComponent<CanvasGroup>()->interactable = false; },
         "\"Go\" is visible but its button is not interactable", false},
        {"behind a blocker", [this] { MakeImage("Blocker", {0, 0, 540, 960})->GetComponent<Image>()->color = {0, 0, 0, 0.5f}; },
         "\"Go\" is visible but a tap on it reaches \"Blocker\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new scene, because the changes pile up otherwise: a canvas group
        // added by one row would still fade or lock the button in the next.
        TearDown();
        SetUp();
        c.arrange();
        const std::string visible = Run("expect-visible Go\n");
        // An empty reason means that the verb must succeed. Otherwise until-visible has to end
        // with the same reason as expect-visible, followed by the time it waited.
        if (*c.whyNotVisible) {
            EXPECT_EQ(visible, std::string("script line 1: ") + c.whyNotVisible);
            EXPECT_EQ(Run("until-visible Go 0.5\n"), std::string("script line 1: ") + c.whyNotVisible + " after 0.5 s");
        } else {
            EXPECT_EQ(visible, "");
            EXPECT_EQ(Run("until-visible Go 0.5\n"), "");
        }
        EXPECT_EQ(Run("expect-hidden Go\n"), c.hidden ? "" : "script line 1: \"Go\" is visible on screen");
    }
}

TEST_F(ScenarioDriverTest, UntilVisibleWaitsForTheButtonAndTheBestOfSeveralCounts) {
    // Made after the button under the same parent, so it is drawn over it and takes its taps until
    // it is switched off at frame 30.
    GameObject* blocker = MakeImage("Blocker", {0, 0, 540, 960});
    auto* later = GameObject::Create("Later")->AddComponent<AtFrame>();
    later->frame = 30;
    later->action = [blocker] { blocker->SetActive(false); };
    EXPECT_EQ(Run("until-visible Go 2\ntap Go\n"), "");
    EXPECT_GE(Time::FrameCount(), 30);
    // The upper limit tells an early end from a full wait. At 60 frames a second the 2 s limit
    // would be about 120 frames, while 40 leaves only a few for the tap after frame 30.
    EXPECT_LT(Time::FrameCount(), 40) << "the wait ends as soon as the button takes taps";

    // A second, hidden object of the same name does not hide the visible one.
    MakeButton("Go", {2000, 0, 10, 10});
    EXPECT_EQ(Run("expect-visible Go\n"), "");
    EXPECT_EQ(Run("until-visible Missing 1\n"), "script line 1: there is no active UI object named \"Missing\" after 1 s");
}

// A player's tap on a button the moment it shows, while its popup's window still pops in, is a tap
// on that button: until-visible holds then, and the tap that follows reaches it (the rate popup's Close).
TEST_F(ScenarioDriverTest, ATapOnAPopupButtonWhileItsWindowPopsInReachesIt) {
    GameObject* main = GameObject::CreateWith<RectTransform>("MainCanvas");
    main->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
    // The higher sorting order puts the popup's canvas above the fixture's own, so nothing there
    // can take the tap meant for Close.
    main->AddComponent<Canvas>()->sortingOrder = 1;
    auto* popup = brenlow::ui::RateGameScreen::Build(main->GetTransform(), "RateGameScreen");
    popup->Show(nullptr);
    EXPECT_EQ(Run("until-visible Close 2\n"), "");
    // A precondition of the test: if the window had already finished popping in, the tap would
    // land on a still button and the case in question would not be tried.
    ASSERT_TRUE(popup->IsAnimating()) << "the button takes taps before the window has popped in";
    const auto before = UIQuery::ScreenCenterOf(popup->closeBtn.Get()->GetGameObject());
    EXPECT_EQ(Run("tap Close\n"), "");
    EXPECT_TRUE(popup->IsHiding()) << "the tap on Close was lost";
    // The window went on growing under the finger during the tap: the button was not where it was pressed.
    const auto after = UIQuery::ScreenCenterOf(popup->closeBtn.Get()->GetGameObject());
    ASSERT_TRUE(before && after);
    // More than one pixel of movement shows that the button really shifted during the tap, so the
    // tap was followed by its target and not by an unchanged position.
    EXPECT_GT(glm::length(*after - *before), 1.0f);
    // The pause lets the hiding animation finish. Only then is the button gone from the screen and
    // the popup's root object inactive.
    EXPECT_EQ(Run("wait 0.5\nexpect-hidden Close\n"), "");
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

// until-level holds once the level takes strokes and this process has sent its level_start (while the
// game was at that level); other calls, another level's start or a level without strokes do not do.
TEST_F(ScenarioDriverTest, UntilLevelHoldsOnlyOnceTheLevelTakesStrokesAndItsStartIsSent) {
    // The hooks capture this and the stroke flag by reference, so a later assignment changes what
    // the driver is told without building a new one.
    int level = 2;
    bool strokes = true;
    // A new driver has no memory of a level start recorded by the one before. The old one is
    // destroyed before its successor opens on the same folder.
    auto useGame = [&] {
        quarrow::ScenarioHooks hooks;
        hooks.currentLevel = [&level] { return level; };
        hooks.levelAcceptsStrokes = [&strokes] { return strokes; };
        driver.reset();
        driver = std::make_unique<ScenarioDriver>(backend, outDir.string(), hooks, ScenarioDriver::RunState{});
    };
    useGame();
    // Taken after useGame, which replaces the driver; a pointer taken earlier would refer to the
    // destroyed one.
    ScenarioDriver* d = driver.get();
    auto* at = GameObject::Create("Deliver")->AddComponent<AtFrame>();
    at->frame = Time::FrameCount() + 20;
    at->action = [d] { d->RecordEvent("appmetrica", "event", "level_start", "{\"level_number\":2}"); };
    const std::int64_t before = Time::FrameCount();
    EXPECT_EQ(Run("until-level 2 5\n"), "");
    EXPECT_EQ(Time::FrameCount() - before, 20) << "the wait ends in the frame that sends the start";
    EXPECT_EQ(driver->StartedLevel(), 2);

    struct Case {
        const char* what;
        std::vector<std::array<const char*, 3>> delivered;  // sink, call, name, delivered at level `startedAt`
        // The level the game reports while the calls are recorded. It may differ from level 2,
        // which the script waits for afterwards.
        int startedAt;
        bool takesStrokes;
        const char* error;
    };
    const char* notSent = "script line 1: level 2 takes strokes, but its level_start was not sent within 0.5 s";
    const std::vector<Case> cases = {
        {"nothing sent", {}, 2, true, notSent},
        {"the start of the level before", {{"appmetrica", "event", "level_start"}}, 1, true, notSent},
        {"other calls", {{"appmetrica", "event", "level_finish"}, {"mediation", "level_start", "level_start"}}, 2, true, notSent},
        {"sent, but no strokes", {{"appmetrica", "event", "level_start"}}, 2, false,
         "script line 1: level 2 did not accept strokes within 0.5 s (the level is 2)"},
        {"sent at this level", {{"appmetrica", "event", "level_start"}}, 2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useGame();
        // The recorded calls carry empty parameters, so the driver can only learn the level of a
        // start from the hook at that moment. In the second row it is told 1, and the wait for
        // level 2 must then fail although a level_start was sent.
        level = c.startedAt;
        for (const auto& call : c.delivered) driver->RecordEvent(call[0], call[1], call[2], "{}");
        level = 2;
        strokes = c.takesStrokes;
        EXPECT_EQ(Run("until-level 2 0.5\n"), c.error);
    }
}

TEST_F(ScenarioDriverTest, ExpectCountCountsActiveWorldAndUIObjects) {
    GameObject::Create("HintPoint");
    GameObject* parent = GameObject::Create("Markers");
    GameObject::Create("HintPoint", parent->GetTransform());
    GameObject::Create("HintPoint", parent->GetTransform())->SetActive(false);
    // Three are active: the one at the root, the first under "Markers" and this image. The one
    // switched off is not counted. Switching off "Markers" later removes one more and leaves two.
    MakeImage("HintPoint", {0, 0, 10, 10});
    EXPECT_EQ(Run("expect-count HintPoint 3\nexpect-count Go 1\nexpect-count TutorialHand 0\n"), "");
    EXPECT_EQ(Run("expect-count HintPoint 4\n"), "script line 1: 3 active object(s) named \"HintPoint\", not 4");
    parent->SetActive(false);
    EXPECT_EQ(Run("expect-count HintPoint 2\n"), "") << "the children of an inactive object are not active";
}

TEST_F(ScenarioDriverTest, ExpectPrefComparesTheStoredTextOrItsAbsence) {
    PlayerPrefs::SetInt("brenlow_sounds_on", 1);
    PlayerPrefs::SetFloat("quarrow_volume", 0.25f);
    // The two spaces between the names matter: the verb has to take the rest of its line as it
    // stands, and the same name with one space is refused below.
    PlayerPrefs::SetString("quarrow_name", "Ann  Lee");
    EXPECT_EQ(Run("expect-pref brenlow_sounds_on 1\n"
                  "expect-pref quarrow_volume 0.25\n"
                  "expect-pref quarrow_name Ann  Lee\n"
                  "expect-pref savedata_gdpr_accepted absent\n"),
              "");
    struct Case {
        const char* line;
        const char* error;
    };
    // The comparison is made on text, so "1.0" does not match a stored 1 although the numbers are
    // equal. The word "absent" asks for a missing key and is not compared as a value.
    const Case cases[] = {
        {"expect-pref brenlow_sounds_on 0\n", "script line 1: preference \"brenlow_sounds_on\" is \"1\", not \"0\""},
        {"expect-pref brenlow_sounds_on 1.0\n", "script line 1: preference \"brenlow_sounds_on\" is \"1\", not \"1.0\""},
        {"expect-pref brenlow_sounds_on absent\n", "script line 1: preference \"brenlow_sounds_on\" is \"1\", not absent"},
        {"expect-pref quarrow_name Ann Lee\n", "script line 1: preference \"quarrow_name\" is \"Ann  Lee\", not \"Ann Lee\""},
        {"expect-pref savedata_gdpr_accepted 1\n", "script line 1: preference \"savedata_gdpr_accepted\" is absent, not \"1\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.error) << c.line;
}

// Every sink's calls can be waited for; a plain name waits for an analytics event of any sink.
TEST_F(ScenarioDriverTest, UntilEventWaitsForOneSinkOrForAnyAnalyticsEvent) {
    ScenarioDriver* d = driver.get();
    auto deliverAt = [&](std::int64_t frame, std::vector<std::array<const char*, 3>> calls) {
        auto* at = GameObject::Create("Deliver")->AddComponent<AtFrame>();
        at->frame = Time::FrameCount() + frame;
        // The calls are captured by value because the action runs frames later, when the argument
        // of deliverAt no longer exists.
        at->action = [d, calls] {
            for (const auto& c : calls) d->RecordEvent(c[0], c[1], c[2], "{\"level_number\":1}");
        };
    };
    struct Case {
        std::vector<std::array<const char*, 3>> delivered;  // sink, call, name
        const char* wait;
        bool seen;
    };
    const std::vector<Case> cases = {
        {{{"mediation", "loaded", "loaded"}}, "until-event mediation:loaded 2\n", true},
        {{{"mediation", "loaded", "loaded"}}, "until-event loaded 1\n", false},  // not an analytics event call
        {{{"appmetrica", "event", "level_start"}}, "until-event appmetrica:level_start 2\n", true},
        {{{"appmetrica", "event", "level_start"}}, "until-event level_start 2\n", true},
        {{{"appmetrica", "event", "level_start"}}, "until-event firebase:level_start 1\n", false},
        {{{"firebase", "event", "level_start"}}, "until-event level_start 2\n", true},
        {{{"appmetrica", "flush", ""}}, "until-event appmetrica:flush 2\n", true},
        {{{"notifications", "send", "reminder"}, {"notifications", "fired", "reminder"}}, "until-event notifications:fired 2\n", true},
        {{{"appmetrica", "event", "level_finish"}}, "until-event appmetrica:level_start 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        // Ten frames put the delivery inside the wait, since a call made before the wait starts
        // would not count.
        deliverAt(10, c.delivered);
        const std::string error = Run(c.wait);
        if (c.seen) {
            EXPECT_EQ(error, "");
        } else {
            // "until-event " is 12 characters long, so the name runs from there to the next space:
            // "until-event loaded 1" gives "loaded". Rows that expect no event all wait 1 s, which
            // is the time the message names.
            const std::string name = std::string(c.wait).substr(12, std::string(c.wait).find(' ', 12) - 12);
            EXPECT_EQ(error, "script line 1: event \"" + name + "\" was not delivered within 1 s");
        }
    }
    // A call delivered before the wait began does not end it.
    d->RecordEvent("mediation", "hidden", "hidden", "{}");
    EXPECT_EQ(Run("until-event mediation:hidden 1\n"), "script line 1: event \"mediation:hidden\" was not delivered within 1 s");
    // Every call is a line of events.jsonl with its sink.
    const std::string events = Events();
    EXPECT_NE(events.find("\"sink\":\"notifications\",\"call\":\"fired\",\"name\":\"reminder\",\"params\":{\"level_number\":1}"),
              std::string::npos)
        << events;
    EXPECT_NE(events.find("\"sink\":\"mediation\",\"call\":\"hidden\""), std::string::npos);
}

// Every call is one line of events.jsonl, fields in order; parameters the stand-ins write (compact
// objects) go in as they are, any other object is written again on one line, and what is no object
// (or no JSON) becomes {}.
TEST_F(ScenarioDriverTest, EveryCallIsOneLineWithItsParametersAsAnObject) {
    struct Case {
        std::string params;
        std::string written;
    };
    // The last rows are refused for different reasons: cut-off text, values that are not objects,
    // a byte that is not valid UTF-8, and two objects in a row, which are not one JSON document.
    const std::vector<Case> cases = {
        {"{\"level_number\":3,\"name\":\"a \\\"b\\\"\",\"ok\":true}", "{\"level_number\":3,\"name\":\"a \\\"b\\\"\",\"ok\":true}"},
        {"{}", "{}"},
        {"", "{}"},
        {"{\n  \"b\": 2,\n  \"a\": [1, 2]\n}\n", "{\"b\":2,\"a\":[1,2]}"},
        {"{\"cut\":", "{}"},
        {"[1,2]", "{}"},
        {"7", "{}"},
        {"{\"bad\":\"\xff\"}", "{}"},
        {"{\"a\":1} {\"b\":2}", "{}"},
    };
    for (const Case& c : cases) driver->RecordEvent("appmetrica", "event", "level_start", c.params);
    // Quotes, a line break and a non-ASCII letter in the fields themselves. The line break must be
    // written escaped, or this call would take two lines and the count below would be off by one.
    driver->RecordEvent("odd \"sink\"", "call\n", "n\xc3\xa9", "{}");
    std::istringstream lines(Events());
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].params);
        const std::string& line = all[i];
        EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
        EXPECT_NE(line.find(",\"run\":0,\"sink\":\"appmetrica\",\"call\":\"event\",\"name\":\"level_start\",\"params\":" +
                            cases[i].written + "}"),
                  std::string::npos)
            << line;
        // The ordered type keeps the keys as they stand in the line, where the plain one would
        // sort them and hide a wrong order. With exceptions off, a broken line gives a value that
        // is not an object, and the assertion reports it.
        const auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << line;
        std::vector<std::string> keys;
        for (const auto& item : parsed.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "run", "sink", "call", "name", "params"}));
    }
    const auto odd = nlohmann::json::parse(all.back(), nullptr, false);
    ASSERT_TRUE(odd.is_object()) << all.back();
    EXPECT_EQ(odd["sink"], "odd \"sink\"");
    EXPECT_EQ(odd["call"], "call\n");
    EXPECT_EQ(odd["name"], "n\xc3\xa9");
}

// Keys go through the engine's input as the window's do: game code sees them in its frames.
TEST_F(ScenarioDriverTest, KeysAndBackReachGameCodeThroughTheInput) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<BackWatcher>();
    std::vector<std::pair<int, bool>> seen;
    const int key = 0;
    auto connection = Input::OnKeyEvent().Connect(&key, [&](const KeyEvent& e) { seen.emplace_back(e.key, e.down); });
    EXPECT_EQ(Run("key down Q\nkey up q\nkey down 7\nkey down Space\nkey up Return\nback\n"), "");
    const int back = static_cast<int>(KeyCode::Back);
    // Letters arrive in lower case whether the script writes Q or q. A back sends two keys, 27 and
    // Back, both pressed before either is released, and the watcher still counts one press because
    // it asks for Back alone.
    const std::vector<std::pair<int, bool>> want = {{'q', true}, {'q', false}, {'7', true}, {' ', true},
                                                    {27, true},  {back, true}, {27, false}, {back, false}};
    EXPECT_EQ(seen, want) << "Return was never down, so its up changes nothing";
    EXPECT_EQ(watcher->backPresses, 1);
    EXPECT_TRUE(Input::GetKey('7')) << "a key stays down until its up";
    EXPECT_EQ(Run("back\nback\n"), "");
    // The count goes on from the first script: one press there and two here. Two backs in a row
    // count separately only if the key is released between them.
    EXPECT_EQ(watcher->backPresses, 3);
    EXPECT_FALSE(Application::IsQuitRequested()) << "back alone never quits";
}

TEST_F(ScenarioDriverTest, TypeGivesTheFieldTheFocusAndItsText) {
    auto* field = MakeImage("InputField", {20, 20, 300, 60})->AddComponent<TextField>();
    MakeImage("Label", {20, 100, 300, 60});
    // The text is the rest of the line with its inner spaces kept and the space at its end
    // dropped.
    EXPECT_EQ(Run("type InputField 12  and more \n"), "");
    EXPECT_EQ(field->text, "12  and more");
    EXPECT_EQ(Input::TextFocus(), field);
    // Typing again adds to what the field holds and does not replace it.
    EXPECT_EQ(Run("type InputField !\n"), "");
    EXPECT_EQ(field->text, "12  and more!");

    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"type Label abc\n", "script line 1: no active object named \"Label\" takes text"},
        {"type Missing abc\n", "script line 1: no active object named \"Missing\" takes text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.error);
    // A disabled field is passed over like an object that has none, and the refused text must not
    // reach it.
    field->SetEnabled(false);
    EXPECT_EQ(Run("type InputField x\n"), "script line 1: no active object named \"InputField\" takes text");
    EXPECT_EQ(field->text, "12  and more!");
}

TEST_F(ScenarioDriverTest, TheOlderVerbsKeepTheirMessagesWithoutTheGame) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 0.5\nrestart\n", "script line 2: restart is not available here"},
        {"until-level 2 1\n", "script line 1: the game does not report its level yet"},
        {"expect-level 1\n", "script line 1: the game does not report its level yet"},
        {"solve\n", "script line 1: the game offers no solve stroke yet"},
        {"miss\n", "script line 1: the game offers no miss stroke yet"},
        {"ad watch\n", "script line 1: no ad came up within 10 s"},
        {"tap Nothing\n", "script line 1: no active, visible UI object named \"Nothing\""},
        {"until-log never written 0.5\n", "script line 1: no log line containing \"never written\" within 0.5 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.error) << c.script;
    const double before = Time::RealtimeSinceStartup();
    EXPECT_EQ(Run("wait 2s\nframes 30\n"), "");
    // 30 frames last half a second at 60 frames a second, so 2 s and 30 frames make 2.5 s. The
    // tolerance is two such frames.
    EXPECT_NEAR(Time::RealtimeSinceStartup() - before, 2.5, 1.0 / 30);
    EXPECT_EQ(Run("screenshot shot\n"), "");
    EXPECT_TRUE(fs::exists(outDir / "shot.png"));
}

// The settings' file:// content server and probe stand for other machines: net off takes them away.
TEST_F(ScenarioDriverTest, NetOffTakesAwayTheSettingsFileFoldersButNotThePackage) {
    // The settings are shared by the whole process, so they are kept here and put back at the end
    // of the test.
    const brenlow::game::BuildSettings before = brenlow::game::BuildSettings::Current();
    ASSERT_TRUE(brenlow::game::BuildSettings::Load());
    quarrow::GameBoot::MarkRemoteFolders();
    const std::string data = Application::DataPath();
    EXPECT_EQ(WebRequestManager::RemoteFolders(), (std::vector<std::string>{data + "/server", data + "/server/StreamingAssets"}))
        << "the shipped settings name both through {DATA}";
    EXPECT_EQ(Run("net off\n"), "");
    EXPECT_FALSE(WebRequestManager::IsNetworkEnabled());
    // A file address under a marked folder counts as remote although it is on this disk. The
    // package and the folder of downloaded content are not marked, so they stay readable with the
    // network off.
    EXPECT_TRUE(WebRequestManager::NeedsNetwork("file://" + data + "/server/StreamingAssets/Android/bundles/scenes/lvl_016_cat"));
    EXPECT_FALSE(WebRequestManager::NeedsNetwork("jar:file://" + data + "!/assets/bundles/scenes/lvl_001_ball"));
    EXPECT_FALSE(WebRequestManager::NeedsNetwork("file://" + Application::PersistentDataPath() + "/brenlow_tavelin_dlc/bundles/scenes/x"));
    EXPECT_EQ(Run("net on\n"), "");
    EXPECT_TRUE(WebRequestManager::IsNetworkEnabled());

    // Addresses on the network mark no folder.
    brenlow::game::BuildSettings remote = brenlow::game::BuildSettings::Current();
    remote.webpath = "https://content.example.com";
    remote.echoServer = "http://127.0.0.1:9/probe";
    brenlow::game::BuildSettings::Set(remote);
    // Marking again replaces the earlier list instead of adding to it, so the two folders found
    // before are gone once the settings name network addresses.
    quarrow::GameBoot::MarkRemoteFolders();
    EXPECT_TRUE(WebRequestManager::RemoteFolders().empty());
    brenlow::game::BuildSettings::Set(before);
}
