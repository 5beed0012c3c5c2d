#include "ui/RegisterUIScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/BoosterHintBtn.h"
#include "ui/ButtonHandleClick.h"
#include "ui/CanvasAspectMatch.h"
#include "ui/CirclePreloader.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinalCheckMark.h"
#include "ui/GamePrestartScreen.h"
#include "ui/GlobalBackground.h"
#include "ui/HintBubble.h"
#include "ui/HintBubblesPanel.h"
#include "ui/HintPanel.h"
#include "ui/InfoPopupScreen.h"
#include "ui/LevelText.h"
#include "ui/MainCanvas.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/NextBtnIconIdleAnim.h"
#include "ui/NextLevelScreen.h"
#include "ui/OnFailRestartBtn.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/ScreenBlocker.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UIManager.h"

namespace brenlow::ui {

namespace {

using engine::ComponentRegistry;

/// The fields every screen shares.
template <class T>
ComponentRegistry::TypeBuilder<T> Screen(const std::string& name) {
    auto b = ComponentRegistry::Register<T>(name);
    b.Field("backFadeValue", &BaseScreen::backFadeValue)
        .Field("backgroundFaderImg", &BaseScreen::backgroundFaderImg)
        .Field("windowRt", &BaseScreen::windowRt)
        .Field("isPopup", &BaseScreen::isPopup);
    return b;
}

template <class T>
void ClosablePopup(const std::string& name) {
    Screen<T>(name).Field("closeBtn", &T::closeBtn);
}

}  // namespace

void RegisterUIScreenComponents() {
    ComponentRegistry::Register<GlobalBackground>("GlobalBackground");
    ComponentRegistry::Register<ScreenBlocker>("ScreenBlocker");
    ComponentRegistry::Register<ButtonHandleClick>("ButtonHandleClick");
    ComponentRegistry::Register<MainCanvas>("MainCanvas");
    ComponentRegistry::Register<CanvasAspectMatch>("CanvasAspectMatch");
    ComponentRegistry::Register<UIManager>("UIManager")
        .Field("canvasGameUI", &UIManager::canvasGameUI)
        .Field("globalBack", &UIManager::globalBack)
        .Field("gameUiPanelDefault", &UIManager::gameUiPanelDefault)
        .Field("rateGameScreenUI", &UIManager::rateGameScreenUI)
        .Field("preloaderScreenUI", &UIManager::preloaderScreenUI)
        .Field("dailyHintScreen", &UIManager::dailyHintScreen)
        .Field("needLoadLevelScreen", &UIManager::needLoadLevelScreen)
        .Field("hintBtnRT", &UIManager::hintBtnRT)
        .Field("finalCheckMark", &UIManager::finalCheckMark)
        .Field("HintPanelGO", &UIManager::HintPanelGO)
        .Field("nextlevelScreen", &UIManager::nextlevelScreen)
        .Field("ConfettiScreen", &UIManager::ConfettiScreen)
        .Field("infoPopupScreenUI", &UIManager::infoPopupScreenUI)
        .Field("hintBubblesPanel", &UIManager::hintBubblesPanel)
        .Field("m_ScreenBlocker", &UIManager::m_ScreenBlocker);

    ComponentRegistry::Register<GamePrestartScreen>("GamePrestartScreen")
        .Field("BackColor", &GamePrestartScreen::BackColor)
        .Field("cg", &GamePrestartScreen::cg)
        .Field("backImg", &GamePrestartScreen::backImg)
        .Field("progressSlider", &GamePrestartScreen::progressSlider)
        .Field("sceneToLoad", &GamePrestartScreen::sceneToLoad);
    Screen<PreloaderScreen>("PreloaderScreen")
        .Field("indicatorShowShowDelay", &PreloaderScreen::indicatorShowShowDelay)
        .Field("preloader", &PreloaderScreen::preloader)
        .Field("progressSlider", &PreloaderScreen::progressSlider);
    ComponentRegistry::Register<NextLevelScreen>("NextLevelScreen").Field("btn", &NextLevelScreen::btn);
    ComponentRegistry::Register<NextBtnIconIdleAnim>("NextBtnIconIdleAnim");
    ComponentRegistry::Register<LevelText>("LevelText");
    ComponentRegistry::Register<OnFailRestartBtn>("OnFailRestartBtn")
        .Field("showPosY", &OnFailRestartBtn::showPosY)
        .Field("hidePosY", &OnFailRestartBtn::hidePosY);
    Screen<InfoPopupScreen>("InfoPopupScreen")
        .Field("okBtn", &InfoPopupScreen::okBtn)
        .Field("titleText", &InfoPopupScreen::titleText)
        .Field("descrText", &InfoPopupScreen::descrText);

    ComponentRegistry::Register<CirclePreloader>("CirclePreloader")
        .Field("cg", &CirclePreloader::cg)
        .Field("activeCells", &CirclePreloader::activeCells);
    ComponentRegistry::Register<SliderFillImageControl2>("SliderFillImageControl2")
        .Field("sliderText", &SliderFillImageControl2::sliderText)
        .Field("value", &SliderFillImageControl2::value)
        .Field("typeLess", &SliderFillImageControl2::typeLess)
        .Field("typeGreater", &SliderFillImageControl2::typeGreater);

    ComponentRegistry::Register<HintPanel>("HintPanel");
    ComponentRegistry::Register<HintBubble>("HintBubble").Field("mText", &HintBubble::mText);
    ComponentRegistry::Register<HintBubblesPanel>("HintBubblesPanel")
        .Field("mHintBubbleLeft", &HintBubblesPanel::mHintBubbleLeft)
        .Field("mHintBubbleRight", &HintBubblesPanel::mHintBubbleRight)
        .Field("mHintBubbleCenter", &HintBubblesPanel::mHintBubbleCenter);
    ComponentRegistry::Register<BoosterHintBtn>("BoosterHintBtn")
        .Field("btn", &BoosterHintBtn::btn)
        .Field("adsPanel", &BoosterHintBtn::adsPanel)
        .Field("countBadge", &BoosterHintBtn::countBadge)
        .Field("countText", &BoosterHintBtn::countText);
    ComponentRegistry::Register<FinalCheckMark>("FinalCheckMark").Field("imgSpr", &FinalCheckMark::imgSpr);
    Screen<DailyHintScreen>("DailyHintScreen").Field("getBtn", &DailyHintScreen::getBtn);
    ClosablePopup<RateGameScreen>("RateGameScreen");
    ClosablePopup<OptionsScreen>("OptionsScreen");
    ClosablePopup<NeedLoadLevelScreen>("NeedLoadLevelScreen");
}

}  // namespace brenlow::ui
