#include "ui/ScreenShowcase.h"

#include <algorithm>

#include "ads/AdsProviderFactory.h"
#include "ads/FakeAdView.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/modules/EngineModules.h"
#include "engine/log/Log.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/GamePrestartScreen.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace brenlow::ui {

namespace {
void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }

// The level as it looks while the player draws: caption, three hints in the badge, the prompt.
void LevelInPlay(const UIScreenBuilder::MainCanvasParts& parts, const std::string& picture) {
    UIScreenBuilder::BuildPictureStandIn(parts, picture);
    game::GlobalGameData::SetBoosterHintCount(3);
    game::GlobalGameData::SetLevel(12);
    UIManager::ShowStartLevelStateDefault();
    UIManager::ShowHintPanel(nullptr);
    Play(1.0);
}
}  // namespace

const std::vector<std::string>& ScreenShowcase::StateNames() {
    static const std::vector<std::string> names = {
        "prestart_50", "preloader_indicator", "preloader_37",  "level_play",       "level_solved",
        "next_level",  "info_popup",          "rate_popup",    "settings_popup",   "daily_hint_popup",
        "need_load_popup", "fake_ad"};
    return names;
}

bool ScreenShowcase::Stage(const std::string& state, const std::string& levelPictures) {
    const auto& names = StateNames();
    if (std::find(names.begin(), names.end(), state) == names.end()) {
        engine::Log::Error("[ScreenShowcase] unknown state \"" + state + "\"");
        return false;
    }
    UIScreenBuilder::MainCanvasParts parts = UIScreenBuilder::BuildMainCanvas();
    if (state == "prestart_50") {
        UIManager::ShowFaderNow();
        UIScreenBuilder::BuildPrestartScreen("");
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
    } else {
        LevelInPlay(parts, levelPictures);
        if (state == "level_solved" || state == "next_level") {
            UIManager::ShowCompleteLevelState(nullptr);
            UIManager::ShowFinalCheckMark(nullptr);
            Play(0.8);
        }
        if (state == "next_level") {
            UIManager::ShowNextLevelState(nullptr);
            Play(0.8);
        }
        if (state == "rate_popup") UIManager::GetRateGameScreen()->Show(nullptr);
        if (state == "settings_popup") parts.Get<OptionsScreen>()->Show(nullptr);
        if (state == "daily_hint_popup") UIManager::ShowDailyHintScreen(nullptr);
        if (state == "need_load_popup") UIManager::GetNeedLoadLevelScreen()->Show(nullptr);
        if (state == "info_popup") {
            UIManager::GetInfoPopupScreen()->Show(localization::LocalizationManager::GetLoca("key_info_title"),
                                                 localization::LocalizationManager::GetLoca("key_level_load_failed"),
                                                 nullptr);
            Play(0.8);
        }
        if (state.ends_with("_popup") && state != "info_popup") Play(0.8);
        if (state == "fake_ad") {
            // The placeholder ad is an object resource: its picture loader and component types come first.
            engine::EngineModules::RegisterAll();
            ads::FakeAdView::Register();
            ads::AdsProviderFactory factory;
            engine::GameObject* host = engine::GameObject::Create("AdsManager");
            if (ads::IAdsProvider* provider = factory.CreateAdsProvider(ads::AdsProviderTypes::Fake, host->GetTransform()))
                provider->ShowAd(ads::PlacementId::game_next_level, ads::AdTypes::Interstitial, nullptr);
            Play(0.2);
        }
    }
    return true;
}

}  // namespace brenlow::ui
