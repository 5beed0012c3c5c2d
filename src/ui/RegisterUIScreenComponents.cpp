/*
 * Tells the component registry which UI types exist and which of their members it can reach by
 * name. The rows of UIScreenRegistry register their own types first; the remaining components
 * follow, each with a type name and, where it has any, pairs of field name and member pointer. The
 * function keeps no state of its own and has to run before anything looks these types up by name.
 */
#include "ui/RegisterUIScreenComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/BackActionRouter.h"
#include "ui/BoosterHintBtn.h"
#include "ui/ButtonAnim.h"
#include "ui/ButtonHandleClick.h"
#include "ui/CanvasAspectMatch.h"
#include "ui/CarouselScrollView.h"
#include "ui/CarouselScrollViewElement.h"
#include "ui/CirclePreloader.h"
#include "ui/FinalCheckMark.h"
#include "ui/FxSoundsController.h"
#include "ui/GamePrestartScreen.h"
#include "ui/GlowText.h"
#include "ui/HintBtnIconShakeAnim.h"
#include "ui/HintBubble.h"
#include "ui/HintPanel.h"
#include "ui/ImagePreloader.h"
#include "ui/InstagramBtnController.h"
#include "ui/LevelText.h"
#include "ui/MainCanvas.h"
#include "ui/ManualScaler.h"
#include "ui/MusicController.h"
#include "ui/NextBtnIconIdleAnim.h"
#include "ui/OnFailRestartBtn.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/ResizeBetweenElems.h"
#include "ui/Rotate.h"
#include "ui/RotatedElement.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsSlidePanel.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/SoundClickOnBtn.h"
#include "ui/SoundsController.h"
#include "ui/ThemeFollower.h"
#include "ui/TopPanelMirror.h"
#include "ui/ToggleBtn.h"
#include "ui/UIManager.h"
#include "ui/UIScreenRegistry.h"
#include "ui/link.h"

namespace brenlow::ui {

using engine::ComponentRegistry;

// A component added by hand needs its header above and a line here. Strings and member pointers
// are not tied together by the compiler: renaming a member forces a change of the pointer, while
// the string, and data written with it, keeps the old name until changed too.
void RegisterUIScreenComponents() {
    // The screens and panels of the main canvas, each with its fields, from their rows.
    for (const UIScreenRegistry::Row& row : UIScreenRegistry::Rows()) row.registerType();

    // No fields: the click event is connected at run time, as RateGameScreen does in appear, so
    // just the type name is needed.
    ComponentRegistry::Register<ButtonHandleClick>("ButtonHandleClick");
    ComponentRegistry::Register<SoundClickOnBtn>("SoundClickOnBtn");
    // The chain hangs on the Register call, so a Field belongs to the type named at its head; a
    // line moved below the semicolon would no longer compile.
    ComponentRegistry::Register<ButtonAnim>("ButtonAnim")
        .Field("pointerDownSizeScale", &ButtonAnim::pointerDownSizeScale)
        .Field("targetTransform", &ButtonAnim::targetTransform)
        .Field("targetBtn", &ButtonAnim::targetBtn);
    ComponentRegistry::Register<GlowText>("GlowText")
        .Field("mainText", &GlowText::mainText)
        .Field("glowText", &GlowText::glowText);
    // Despite its prefix mTr must stay accessible from here, since the pointer to it is formed in
    // this function; the same goes for mText and m_CirclePreloader below.
    ComponentRegistry::Register<RotatedElement>("RotatedElement").Field("mTr", &RotatedElement::mTr);
    ComponentRegistry::Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
    ComponentRegistry::Register<ResizeBetweenElems>("ResizeBetweenElems")
        .Field("topRT", &ResizeBetweenElems::topRT)
        .Field("bottomRT", &ResizeBetweenElems::bottomRT);
    ComponentRegistry::Register<ImagePreloader>("ImagePreloader")
        .Field("dotsTr", &ImagePreloader::dotsTr)
        .Field("isAutoPlay", &ImagePreloader::isAutoPlay);
    // One field per screen shape, ordered by the quotient in the name, from 4 / 3 ≈ 1.33 to 22 / 9
    // ≈ 2.44. That is why 19_5_x_10 (1.95) stands before 18_x_9 (2.0), far from 19_5_x_9 (about
    // 2.17); the two are easily confused. A RatioSetts record that gives only "PositionAddon": [0,
    // 40] moves by 40 and keeps the scale factor 1, while an unknown member makes the whole record
    // fail.
    ComponentRegistry::Register<ManualScaler>("ManualScaler")
        .Field("Ratio_4_x_3", &ManualScaler::Ratio_4_x_3)
        .Field("Ratio_3_x_2", &ManualScaler::Ratio_3_x_2)
        .Field("Ratio_5_x_3", &ManualScaler::Ratio_5_x_3)
        .Field("Ratio_16_x_9", &ManualScaler::Ratio_16_x_9)
        .Field("Ratio_19_5_x_10", &ManualScaler::Ratio_19_5_x_10)
        .Field("Ratio_18_x_9", &ManualScaler::Ratio_18_x_9)
        .Field("Ratio_18_5_x_9", &ManualScaler::Ratio_18_5_x_9)
        .Field("Ratio_18_7_x_9", &ManualScaler::Ratio_18_7_x_9)
        .Field("Ratio_19_x_9", &ManualScaler::Ratio_19_x_9)
        .Field("Ratio_19_3_x_9", &ManualScaler::Ratio_19_3_x_9)
        .Field("Ratio_19_5_x_9", &ManualScaler::Ratio_19_5_x_9)
        .Field("Ratio_22_x_9", &ManualScaler::Ratio_22_x_9);
    ComponentRegistry::Register<CarouselScrollViewElement>("CarouselScrollViewElement");
    ComponentRegistry::Register<CarouselScrollView>("CarouselScrollView")
        .Field("viewPortRT", &CarouselScrollView::viewPortRT)
        .Field("contentRT", &CarouselScrollView::contentRT)
        .Field("elemTemplate", &CarouselScrollView::elemTemplate)
        .Field("paddingTop", &CarouselScrollView::paddingTop)
        .Field("paddingBottom", &CarouselScrollView::paddingBottom)
        .Field("elSpacing", &CarouselScrollView::elSpacing);
    // The registered name is lower case like the class itself.
    ComponentRegistry::Register<link>("link")
        .Field("spriteSkin", &link::spriteSkin)
        .Field("circleCol", &link::circleCol)
        .Field("polCol", &link::polCol)
        .Field("sorGr", &link::sorGr);
    ComponentRegistry::Register<MainCanvas>("MainCanvas");
    ComponentRegistry::Register<BackActionRouter>("BackActionRouter");
    ComponentRegistry::Register<CanvasAspectMatch>("CanvasAspectMatch");
    // Field names repeat the members' spelling, capitals included: HintPanelGO and ConfettiScreen
    // stand beside canvasGameUI. ConfettiScreen is a field of the manager here, not a type name
    // being registered.
    ComponentRegistry::Register<UIManager>("UIManager")
        .Field("canvasGameUI", &UIManager::canvasGameUI)
        .Field("gameUiPanelDefault", &UIManager::gameUiPanelDefault)
        .Field("screens", &UIManager::screens)
        .Field("hintBtnRT", &UIManager::hintBtnRT)
        .Field("finalCheckMark", &UIManager::finalCheckMark)
        .Field("HintPanelGO", &UIManager::HintPanelGO)
        .Field("ConfettiScreen", &UIManager::ConfettiScreen);

    // The names cg and progressSlider come back in other types; that is no clash, because each
    // Field call belongs to its own type's chain.
    ComponentRegistry::Register<GamePrestartScreen>("GamePrestartScreen")
        .Field("BackColor", &GamePrestartScreen::BackColor)
        .Field("cg", &GamePrestartScreen::cg)
        .Field("backImg", &GamePrestartScreen::backImg)
        .Field("progressSlider", &GamePrestartScreen::progressSlider)
        .Field("sceneToLoad", &GamePrestartScreen::sceneToLoad);
    ComponentRegistry::Register<NextBtnIconIdleAnim>("NextBtnIconIdleAnim");
    ComponentRegistry::Register<LevelText>("LevelText");
    ComponentRegistry::Register<ThemeFollower>("ThemeFollower");
    ComponentRegistry::Register<TopPanelMirror>("TopPanelMirror")
        .Field("settingsButtonRT", &TopPanelMirror::settingsButtonRT)
        .Field("hintButtonRT", &TopPanelMirror::hintButtonRT)
        .Field("inset", &TopPanelMirror::inset);
    // The pair is told apart by name alone. If both members have one type, crossed pointers still
    // compile and exchange the two values.
    ComponentRegistry::Register<OnFailRestartBtn>("OnFailRestartBtn")
        .Field("showPosY", &OnFailRestartBtn::showPosY)
        .Field("hidePosY", &OnFailRestartBtn::hidePosY);

    // PreloaderScreen refers to this type and to SliderFillImageControl2 below: one is its
    // indicator, the other its percent slider.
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
    ComponentRegistry::Register<BoosterHintBtn>("BoosterHintBtn")
        .Field("btn", &BoosterHintBtn::btn)
        .Field("adsPanel", &BoosterHintBtn::adsPanel)
        .Field("countBadge", &BoosterHintBtn::countBadge)
        .Field("countText", &BoosterHintBtn::countText)
        .Field("idleTrForStupidAnim", &BoosterHintBtn::idleTrForStupidAnim)
        .Field("m_CirclePreloader", &BoosterHintBtn::m_CirclePreloader)
        .Field("HideOnPreloaderPanel", &BoosterHintBtn::HideOnPreloaderPanel);
    ComponentRegistry::Register<HintBtnIconShakeAnim>("HintBtnIconShakeAnim");
    ComponentRegistry::Register<FinalCheckMark>("FinalCheckMark").Field("imgSpr", &FinalCheckMark::imgSpr);

    // IsOn is registered beside the two buttons, so the state can be set through the registry as
    // well as the references.
    ComponentRegistry::Register<ToggleBtn>("ToggleBtn")
        .Field("OnBtn", &ToggleBtn::OnBtn)
        .Field("OffBtn", &ToggleBtn::OffBtn)
        .Field("IsOn", &ToggleBtn::IsOn);
    ComponentRegistry::Register<SettingsBtn>("SettingsBtn").Field("btn", &SettingsBtn::btn);
    ComponentRegistry::Register<SettingsSlidePanel>("SettingsSlidePanel")
        .Field("hidePos", &SettingsSlidePanel::hidePos)
        .Field("showPos", &SettingsSlidePanel::showPos);
    ComponentRegistry::Register<InstagramBtnController>("InstagramBtnController").Field("btn", &InstagramBtnController::btn);
    // Both lists have to keep the same star order, because the controller uses one index for the
    // tapped button and for its picture. The running sequence and the click connections are left
    // out: they are run-time state, and Awake makes the connections anew from starBtns.
    ComponentRegistry::Register<RateGameScreen_StarsController>("RateGameScreen_StarsController")
        .Field("starBtns", &RateGameScreen_StarsController::starBtns)
        .Field("starFillImgs", &RateGameScreen_StarsController::starFillImgs);
    ComponentRegistry::Register<MusicController>("MusicController").Field("musicSource", &MusicController::musicSource);
    // Each clip has its own name, so the order of these lines carries no meaning; what counts is
    // that string and pointer in one line name the same member.
    ComponentRegistry::Register<SoundsController>("SoundsController")
        .Field("aSource", &SoundsController::aSource)
        .Field("clickSound", &SoundsController::clickSound)
        .Field("winSound", &SoundsController::winSound)
        .Field("wrongSound", &SoundsController::wrongSound)
        .Field("popSound", &SoundsController::popSound)
        .Field("whooshSound", &SoundsController::whooshSound);
    // Its aSource is a member of its own, apart from the one in SoundsController, so both have to
    // be set.
    ComponentRegistry::Register<FxSoundsController>("FxSoundsController")
        .Field("aSource", &FxSoundsController::aSource)
        .Field("noiseSound", &FxSoundsController::noiseSound);
}

}  // namespace brenlow::ui
