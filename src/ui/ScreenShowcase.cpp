/*
 * Stages one named interface state: Stage checks the name, turns its look suffix into a setting,
 * builds the main canvas, then drives the screens and runs simulated frames up to the moment
 * wanted. Many states begin with LevelInPlay, and the last branch lays popups or later level
 * states over it. Nothing is torn down and the values written to GlobalGameData stay set, so each
 * call needs a fresh scene.
 */
#include "ui/ScreenShowcase.h"

#include <algorithm>
#include <string_view>

#include "ads/AdsProviderFactory.h"
#include "ads/FakeAdView.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/modules/EngineModules.h"
#include "engine/events/EventSource.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/AnimatedProgressBar.h"
#include "game/AnimatedSliderIQ.h"
#include "game/FlyingObjectsEmitter.h"
#include "game/GameMetersPanel.h"
#include "game/IGameCorrectWrongMoveDispatcher.h"
#include "game/TutorArrow.h"
#include "game/TutorHand.h"
#include "game/TutorialGameUI.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/BoosterHintBtn.h"
#include "ui/GamePrestartScreen.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsPanel.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"
#include "ui/UILayout.h"
#include "ui/UIScreenBuilder.h"

namespace brenlow::ui {

namespace {
// Returns once the simulated time has run, so whatever was started before has moved on by that
// much when the next line executes.
void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }

// The level as it looks while the player draws: caption, three hints in the badge, the prompt.
void LevelInPlay(const UIScreenBuilder::MainCanvasParts& parts, const std::string& picture) {
    UIScreenBuilder::BuildPictureStandIn(parts, picture);
    // The values are stored before the panels are shown, so whatever reads them on showing already
    // finds 3 hints and level 12.
    game::GlobalGameData::SetBoosterHintCount(3);
    game::GlobalGameData::SetLevel(12);
    UIManager::ShowStartLevelStateDefault();
    UIManager::ShowHintPanel(nullptr);
    Play(1.0);
}

// Stands in for the play controller as the meters' source of right and wrong moves.
class ShowcaseMoves : public engine::Behaviour, public game::IGameCorrectWrongMoveDispatcher {
public:
    // A handler is filed under its key, and unsubscribing with that same key removes it. Right and
    // wrong moves have separate sources, so Correct reaches no wrong-move handler.
    void SubscribeOnGameCorrectMoveEvent(Key key, Handler handler) override { mCorrect.Add(key, std::move(handler)); }
    void UnsubscribeOnGameCorrectMoveEvent(Key key) override { mCorrect.Remove(key); }
    void SubscribeOnGameWrongMoveEvent(Key key, Handler handler) override { mWrong.Add(key, std::move(handler)); }
    void UnsubscribeOnGameWrongMoveEvent(Key key) override { mWrong.Remove(key); }
    void Correct() { mCorrect.Invoke(); }

private:
    engine::EventSource<> mCorrect;
    engine::EventSource<> mWrong;
};

// Carries the tag that AnimatedSliderIQ names for its dispatcher. The object has to be in the
// scene before the meter's process starts, so the "iq_meter" state makes it first.
ShowcaseMoves* MakeMoves() {
    engine::GameObject* go = engine::GameObject::Create("MoveDispatcher");
    go->SetTag(AnimatedSliderIQ::DispatcherTag);
    return go->AddComponent<ShowcaseMoves>();
}

engine::Vector2 CenterOf(const engine::GameObject* go) {
    // The cast is unchecked: the object must have a RectTransform.
    return static_cast<const engine::RectTransform*>(go->GetTransform())->GetWorldRect().Center();
}

// A scripted tutorial step: the screen darkened but for the hint button, the arrow over it, the
// tapping hand on it and the caption at the bottom.
void TutorialOverlay(const UIScreenBuilder::MainCanvasParts& parts, const std::string& picture) {
    UIScreenBuilder::BuildPictureStandIn(parts, picture);
    game::GlobalGameData::SetBoosterHintCount(3);
    game::GlobalGameData::SetLevel(1);
    UIManager::ShowStartLevelStateDefault();
    Play(0.2);
    game::TutorialGameUI* tutorial = parts.Get<game::TutorialGameUI>();
    // The button's icon sits in its middle (the button itself is pinned by its right edge).
    engine::Transform* icon = parts.hintButton->GetTransform()->Find("Face/Icon");
    // Falls back to the whole button when it has no icon at that path.
    engine::GameObject* target = icon ? icon->GetGameObject() : parts.hintButton->GetGameObject();
    const engine::Vector2 at = CenterOf(target);
    // The focus takes its place as a fraction of the screen: a centre at x 810 on a screen 1080
    // wide gives 0.75.
    const engine::Vector2 viewport{at.x / static_cast<float>(engine::Screen::Width()),
                                   at.y / static_cast<float>(engine::Screen::Height())};
    tutorial->StartRoutine(tutorial->showFocus(viewport, 0.85f));
    // The arrow and the hand are placed from this position, not from the fraction given to the
    // focus.
    const engine::Vector2 local = tutorial->GetScreenPosInMainCamera(target);
    // The arrow points right at the button from its left; the tapping hand's fingertip is on it.
    tutorial->arrow->ShowArrow(local, {-190, 0}, {1, 1, 1}, {0, 0, 90}, nullptr);
    // The hand's origin goes 9 to the right of the target and 84 below it, which brings the
    // fingertip onto the target: for (300, 200) the origin is at (309, 116).
    tutorial->tapHand->GetTransform()->SetLocalPosition({local.x + 9, local.y - 84, 0});
    tutorial->tapHand->ShowAnim();
    tutorial->ShowCaption(UILayout::Loca("key_tutorial_draw"));
    // Focus, arrow, hand and caption were all started without frames in between, so this one run
    // moves them on together.
    Play(0.65);
}
}  // namespace

// Stage refuses a name that is missing here, so a new state needs an entry as well as its branch.
// A listed name without a branch ends up as the level in play, just as "level_play" does.
const std::vector<std::string>& ScreenShowcase::StateNames() {
    static const std::vector<std::string> names = {
        "prestart_50", "preloader_indicator", "preloader_37",  "level_play",       "level_solved",
        "next_level",  "info_popup",          "rate_popup",    "settings_popup",   "daily_hint_popup",
        "need_load_popup", "fake_ad",        "tutorial_overlay", "iq_meter",    "progress_bar",    "flying_objects",
        "level_play_left_handed", "level_play_dark", "settings_popup_dark", "next_level_dark",
        "settings_panel", "settings_panel_dark", "settings_panel_left_handed", "button_pressed"};
    return names;
}

bool ScreenShowcase::Stage(const std::string& shown, const std::string& levelPictures) {
    const auto& names = StateNames();
    // The full name is looked up before a suffix is cut, so "prestart_50_dark" is refused although
    // "prestart_50" exists. Nothing has been built or stored at this point.
    if (std::find(names.begin(), names.end(), shown) == names.end()) {
        engine::Log::Error("[ScreenShowcase] unknown state \"" + shown + "\"");
        return false;
    }
    // A variant is its state with a switch of the look set before anything is built.
    std::string state = shown;
    // "settings_popup_dark" has 19 characters; cutting 5 leaves "settings_popup", which the
    // branches below know.
    if (state.ends_with("_dark")) {
        game::GlobalGameData::SetDarkTheme(true);
        state.resize(state.size() - std::string_view("_dark").size());
    }
    // Tested on what the dark cut left, so a name ending in "_left_handed_dark" would get both
    // switches, while "_dark_left_handed" would keep its "_dark" and match no branch.
    if (state.ends_with("_left_handed")) {
        game::GlobalGameData::SetLeftHanded(true);
        state.resize(state.size() - std::string_view("_left_handed").size());
    }
    // The flying objects are copies of their templates, made through the component registry.
    engine::RegisterUIComponents();
    UIScreenBuilder::MainCanvasParts parts = UIScreenBuilder::BuildMainCanvas();
    if (state == "prestart_50") {
        UIManager::ShowFaderNow();
        UIScreenBuilder::BuildPrestartScreen("");
        // The new screen goes through some frames before its progress is set.
        Play(0.1);
        UIManager::GamePrestartScreenSetProgress(0.5f, 0);
        Play(0.5);
    } else if (state == "preloader_indicator") {
        UIManager::ShowFaderNow();
        UIManager::GetPreloaderScreen()->Show(1, -1);
        Play(1.75);
    } else if (state == "preloader_37") {
        UIManager::ShowFaderNow();
        PreloaderScreen* preloader = UIManager::GetPreloaderScreen();
        preloader->ShowProgress(0, -1);
        Play(0.1);
        preloader->SetProgressValue(37);
        Play(0.5);
    } else if (state == "tutorial_overlay") {
        TutorialOverlay(parts, levelPictures);
    } else if (state == "iq_meter") {
        LevelInPlay(parts, levelPictures);
        ShowcaseMoves* moves = MakeMoves();
        game::GameMetersPanel* meters = parts.Get<game::GameMetersPanel>();
        meters->iqMeter->StartProcess();
        Play(0.5);
        // Invoke reaches the handlers subscribed by now, hence the meter is started and given half
        // a second before the move comes.
        moves->Correct();
        Play(0.3);  // the rise under way: the value flashes, the knob swells, "+10" floats off
    } else if (state == "progress_bar") {
        LevelInPlay(parts, levelPictures);
        game::GameMetersPanel* meters = parts.Get<game::GameMetersPanel>();
        // The duration is set before the animation starts. After the 4.3 seconds played below, 0.7
        // of 5 seconds is left, which is 14 percent.
        meters->progressBar->decreaseDurationInSecs = 5;
        meters->progressBar->StartAnim();
        Play(4.3);  // below a fifth: the stopwatch blinks towards red
    } else if (state == "flying_objects") {
        LevelInPlay(parts, levelPictures);
        FlyingObjectsEmitter* emitter = parts.Get<FlyingObjectsEmitter>();
        // Places are given as fractions of the screen, with y growing upwards: at 1080 by 1920 the
        // stars start at (540, 576).
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        emitter->Throw(5, ThrowObjectType::Star, {w * 0.5f, h * 0.3f}, {w * 0.12f, h * 0.93f}, 1.2f, engine::Ease::InOutSine,
                       nullptr, nullptr, 1.0f, 0.6f);
        emitter->Throw(3, ThrowObjectType::MoneyGold, {w * 0.12f, h * 0.62f}, {w * 0.9f, h * 0.45f}, 1.0f, engine::Ease::OutSine,
                       nullptr);
        FlyingObjectsEmitter::ThrowToHintButton(3, {w * 0.5f, h * 0.5f}, nullptr);
        // One of each other kind, rising from the bottom in a fan.
        const ThrowObjectType others[] = {ThrowObjectType::Exp,    ThrowObjectType::MoneySilver, ThrowObjectType::Flash,
                                          ThrowObjectType::Energy, ThrowObjectType::KarmaBad,    ThrowObjectType::KarmaNeutral,
                                          ThrowObjectType::KarmaGood};
        // The bound must match the length of the array above. The columns run from 0.08 to 0.80 of
        // the width in steps of 0.12, so the middle one, i = 3, stands at 0.44.
        for (int i = 0; i < 7; ++i) {
            const float x = w * (0.08f + 0.72f * static_cast<float>(i) / 6.0f);
            emitter->Throw(1, others[i], {x, h * 0.12f}, {x, h * 0.3f}, 1.4f, engine::Ease::OutSine, nullptr);
        }
        // The throws all begin before any frame runs. The durations given above are 1.0 to 1.4
        // seconds, so half a second catches those objects on their way.
        Play(0.5);  // mid-flight
    } else {
        LevelInPlay(parts, levelPictures);
        // "next_level" passes through the solved state first and then goes on, so it has played
        // 1.0 + 0.8 + 0.8 = 2.6 seconds in the end.
        if (state == "level_solved" || state == "next_level") {
            UIManager::ShowCompleteLevelState(nullptr);
            UIManager::ShowFinalCheckMark(nullptr);
            Play(0.8);
        }
        if (state == "next_level") {
            UIManager::ShowNextLevelState(nullptr);
            Play(0.8);
        }
        if (state == "rate_popup") {
            // As a player meets it the first time, whatever an earlier staging stored.
            for (const char* key : {RateGameScreen::kDontShowAgainKey, RateGameScreen::kLastShowKey, RateGameScreen::kShowCountKey})
                engine::PlayerPrefs::DeleteKey(key);
            RateGameScreen* rate = UIManager::GetRateGameScreen();
            rate->Show(nullptr);
            Play(0.8);
            // Started only after the popup has had its opening time; the shared run for popups
            // further down then plays the stars.
            if (RateGameScreen_StarsController* stars = rate->starsController.Get()) stars->AnimateTo(3);
        }
        if (state == "settings_panel") {
            // Opening the panel refreshes its switches from what is stored, so the sound setting
            // is written first.
            game::GlobalGameData::SetSoundsEnabled(true);
            // Goes through the gear's click event, which the panel connects to in Awake, so the
            // card opens the way a tap opens it, with spin and slide.
            if (SettingsPanel* panel = parts.Get<SettingsPanel>()) panel->settingsBtn->Btn()->onClick.Invoke();
            Play(0.8);
        }
        if (state == "settings_popup") parts.Get<OptionsScreen>()->Show(nullptr);
        if (state == "daily_hint_popup") UIManager::ShowDailyHintScreen(nullptr);
        if (state == "need_load_popup") UIManager::GetNeedLoadLevelScreen()->Show(nullptr);
        // "button_pressed" needs the same popup, fully played in, before the button's centre is
        // measured.
        if (state == "info_popup" || state == "button_pressed") {
            UIManager::GetInfoPopupScreen()->Show(localization::LocalizationManager::GetLoca("key_info_title"),
                                                 localization::LocalizationManager::GetLoca("key_level_load_failed"),
                                                 nullptr);
            Play(0.8);
        }
        if (state == "button_pressed") {
            // A finger holds the popup's button: it has shrunk and darkened under it.
            engine::Button* ok = UIManager::GetInfoPopupScreen()->okBtn.Get();
            const engine::Vector2 at = static_cast<engine::RectTransform*>(ok->GetTransform())->GetWorldRect().Center();
            // No release is queued, so the button is still held when the frame is drawn.
            engine::Input::QueuePointer(at, true);
            Play(0.2);
        }
        // Gives the popups opened above without a run of their own their opening time.
        // "info_popup" has already had its 0.8 seconds.
        if (state.ends_with("_popup") && state != "info_popup") Play(0.8);
        if (state == "fake_ad") {
            // The placeholder ad is an object resource: its picture loader and component types come first.
            engine::EngineModules::RegisterAll();
            ads::FakeAdView::Register();
            ads::AdsProviderFactory factory;
            engine::GameObject* host = engine::GameObject::Create("AdsManager");
            // Without a provider no ad is shown, the picture stays the level in play and Stage
            // still returns true.
            if (ads::IAdsProvider* provider = factory.CreateAdsProvider(ads::AdsProviderTypes::Fake, host->GetTransform()))
                provider->ShowAd(ads::PlacementId::game_next_level, ads::AdTypes::Interstitial, nullptr);
            Play(0.2);
        }
    }
    // True means the name was known and its steps have run; what appeared is not checked.
    return true;
}

}  // namespace brenlow::ui
