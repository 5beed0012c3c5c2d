#include "ui/UIScreenRegistry.h"

#include <type_traits>

#include "ads/TryWatchRewardAd.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AnimatedProgressBar.h"
#include "game/AnimatedSliderIQ.h"
#include "game/FlyingObject.h"
#include "game/FlyingObjectsEmitter.h"
#include "game/GameMetersPanel.h"
#include "game/TutorArrow.h"
#include "game/TutorFocusControl.h"
#include "game/TutorHand.h"
#include "game/TutorInfoText.h"
#include "game/TutorialGameUI.h"
#include "services/DLCLoader.h"
#include "services/GDPRManager.h"
#include "ui/ATTContextScreen.h"
#include "ui/BoosterHintBtn.h"
#include "ui/BackActionRouter.h"
#include "ui/ButtonHandleClick.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/CirclePreloader.h"
#include "ui/ClosablePopup.h"
#include "ui/DailyHintScreen.h"
#include "ui/FakeAdsContainer.h"
#include "ui/GDPRScreen.h"
#include "ui/GlobalBackground.h"
#include "ui/HintBubble.h"
#include "ui/HintBubblesPanel.h"
#include "ui/IncrementAnim.h"
#include "ui/InfoPopupScreen.h"
#include "ui/MainCanvasParts.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/NextLevelScreen.h"
#include "ui/NoConnectionPanel.h"
#include "ui/NotificationToast.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/ScreenBlocker.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsSlidePanel.h"
#include "ui/ToggleBtn.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UILayout.h"

// How to add a popup or a panel to the main canvas
// ------------------------------------------------
// 1. Write its class, src/ui/MyPopup.{h,cpp}: a popup with a close button derives from ClosablePopup,
//    another popup or a screen from BaseScreen, a panel from engine::Behaviour. It builds itself:
//        static MyPopup* Build(engine::Transform* canvas, const std::string& object);
//    makes its object tree under `canvas` with the UILayout helpers (a popup starts from
//    UILayout::Popup<MyPopup>, which leaves the root inactive until shown) and names the root `object`.
// 2. Add its row to the table below, where it draws (popups above the preloader and under the
//    ScreenBlocker, which must cover every popup):
//        Screen<MyPopup>({.object = "MyPopup", .type = "MyPopup", .build = MyPopup::Build,
//                         .fields = [](auto& f) { f.Field("okBtn", &MyPopup::okBtn); },    // its own fields
//                         .wire = [](MyPopup& s, const MainCanvasParts& parts) { ... }}),  // if needed
//    `.type` is the name prefabs use for the component; the fields of BaseScreen, ClosablePopup and
//    ConnectionLockScreen come with the row. A screen made of widgets of its own registers their
//    types in `.parts = [] { ComponentRegistry::Register<MyWidget>("MyWidget")...; }`. `.wire` runs once the whole canvas is built: it connects
//    the screen to the rest of the canvas (a button that opens it) and registers it with the services
//    that drive it through their interfaces.
// That is all: the canvas builder makes it, UIManager::Get<MyPopup>() and MainCanvasParts::Get<MyPopup>()
// return it, RegisterUIScreenComponents registers its type, UIScreenRegistryTest checks it. Name the
// buttons scenarios tap as the others are ("OkButton", "GetButton", "Close") and list new names in the
// README's Screens section. For a golden image of it, add a state to ScreenShowcase.

namespace brenlow::ui {

namespace {

using engine::ComponentRegistry;

/// What a row says about its screen class T.
template <class T>
struct ScreenEntry {
    const char* object;
    const char* type;
    T* (*build)(engine::Transform* canvas, const std::string& object);
    void (*fields)(ComponentRegistry::TypeBuilder<T>& fields) = nullptr;
    void (*wire)(T& screen, const MainCanvasParts& parts) = nullptr;
    void (*parts)() = nullptr;
};

/// The fields T inherits from the screen bases.
template <class T>
void BaseFields(ComponentRegistry::TypeBuilder<T>& b) {
    if constexpr (std::is_base_of_v<BaseScreen, T>) {
        b.Field("backFadeValue", &BaseScreen::backFadeValue)
            .Field("backgroundFaderImg", &BaseScreen::backgroundFaderImg)
            .Field("windowRt", &BaseScreen::windowRt)
            .Field("isPopup", &BaseScreen::isPopup);
    }
    if constexpr (std::is_base_of_v<ClosablePopup, T>) b.Field("closeBtn", &ClosablePopup::closeBtn);
    if constexpr (std::is_base_of_v<ConnectionLockScreen, T>) b.Field("okBtn", &ConnectionLockScreen::okBtn);
}

template <class T>
UIScreenRegistry::Row Screen(ScreenEntry<T> entry) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    UIScreenRegistry::Row row{entry.object, entry.type, typeid(T), nullptr, nullptr, nullptr};
    row.build = [build = entry.build](engine::Transform* canvas, const std::string& object) -> engine::Component* {
        return build(canvas, object);
    };
    row.registerType = [type = std::string(entry.type), fields = entry.fields, parts = entry.parts] {
        auto builder = ComponentRegistry::Register<T>(type);
        BaseFields(builder);
        if (fields) fields(builder);
        if (parts) parts();
    };
    if (entry.wire) {
        row.wire = [wire = entry.wire](engine::Component& screen, const MainCanvasParts& parts) {
            wire(static_cast<T&>(screen), parts);
        };
    }
    return row;
}

}  // namespace

const std::vector<UIScreenRegistry::Row>& UIScreenRegistry::Rows() {
    static const std::vector<Row> rows = {
        // Over the level frame: the tutorial overlay (the caption sits in the hint prompt's place) and
        // the meters under the top panel.
        Screen<game::TutorialGameUI>({.object = "TutorialGameUI", .type = "TutorialGameUI", .build = game::TutorialGameUI::Build,
                                      .fields = [](auto& f) {
                                          using U = game::TutorialGameUI;
                                          f.Field("FaderImg", &U::FaderImg)
                                              .Field("focusControl", &U::focusControl)
                                              .Field("arrow", &U::arrow)
                                              .Field("infoText", &U::infoText)
                                              .Field("tapHand", &U::tapHand);
                                      },
                                      .parts = [] {
                                          ComponentRegistry::Register<game::TutorFocusControl>("TutorFocusControl")
                                              .Field("Image", &game::TutorFocusControl::Image)
                                              .Field("defRadius", &game::TutorFocusControl::defRadius);
                                          ComponentRegistry::Register<game::TutorArrow>("TutorArrow").Field("imgRt", &game::TutorArrow::imgRt);
                                          ComponentRegistry::Register<game::TutorInfoText>("TutorInfoText");
                                          ComponentRegistry::Register<TutorHand>("TutorHand")
                                              .Field("handRT", &TutorHand::handRT)
                                              .Field("circleRT", &TutorHand::circleRT)
                                              .Field("fingerRT", &TutorHand::fingerRT);
                                      }}),
        Screen<game::GameMetersPanel>({.object = "GameMeters", .type = "GameMetersPanel", .build = game::GameMetersPanel::Build,
                                       .fields = [](auto& f) {
                                           using P = game::GameMetersPanel;
                                           f.Field("iqMeter", &P::iqMeter)
                                               .Field("progressBar", &P::progressBar)
                                               .Field("iqGroup", &P::iqGroup)
                                               .Field("barGroup", &P::barGroup);
                                       },
                                       .parts = [] {
                                           using Q = AnimatedSliderIQ;
                                           ComponentRegistry::Register<Q>("AnimatedSliderIQ")
                                               .Field("slider", &Q::slider)
                                               .Field("valueText", &Q::valueText)
                                               .Field("knobRT", &Q::knobRT)
                                               .Field("incrementAnim", &Q::incrementAnim)
                                               .Field("MinIQVal", &Q::MinIQVal)
                                               .Field("MaxIQVal", &Q::MaxIQVal)
                                               .Field("StartIQVal", &Q::StartIQVal)
                                               .Field("PlusValueOnCorrect", &Q::PlusValueOnCorrect)
                                               .Field("MinusValueOnWrong", &Q::MinusValueOnWrong)
                                               .Field("StupidIntervalSecs", &Q::StupidIntervalSecs)
                                               .Field("MinusValueOnStupid", &Q::MinusValueOnStupid)
                                               .Field("CorrectValueTextColorOnAnim", &Q::CorrectValueTextColorOnAnim)
                                               .Field("WrongValueTextColorOnAnim", &Q::WrongValueTextColorOnAnim)
                                               .Field("KnobScaleOnMoveAnim", &Q::KnobScaleOnMoveAnim)
                                               .Field("StartKeyCodeFirst", &Q::StartKeyCodeFirst)
                                               .Field("StartKeyCodeSecond_Optional", &Q::StartKeyCodeSecond_Optional);
                                           using B = AnimatedProgressBar;
                                           ComponentRegistry::Register<B>("AnimatedProgressBar")
                                               .Field("progressBar", &B::progressBar)
                                               .Field("warningImg", &B::warningImg)
                                               .Field("decreaseDurationInSecs", &B::decreaseDurationInSecs)
                                               .Field("warningValueInPercent", &B::warningValueInPercent)
                                               .Field("warningColor", &B::warningColor)
                                               .Field("StartKeyCodeFirst", &B::StartKeyCodeFirst)
                                               .Field("StartKeyCodeSecond_Optional", &B::StartKeyCodeSecond_Optional);
                                           ComponentRegistry::Register<IncrementAnim>("IncrementAnim")
                                               .Field("counterText", &IncrementAnim::counterText)
                                               .Field("minusColor", &IncrementAnim::minusColor)
                                               .Field("plusColor", &IncrementAnim::plusColor)
                                               .Field("startAnimPos", &IncrementAnim::startAnimPos)
                                               .Field("endAnimPos", &IncrementAnim::endAnimPos);
                                       }}),
        // Over the level and its panels: the next-level card and the speech bubbles.
        Screen<NextLevelScreen>({.object = "NextLevelPanel", .type = "NextLevelScreen", .build = NextLevelScreen::Build,
                                 .fields = [](auto& f) { f.Field("btn", &NextLevelScreen::btn); }}),
        Screen<HintBubblesPanel>({.object = "HintBubbles", .type = "HintBubblesPanel", .build = HintBubblesPanel::Build,
                                  .fields = [](auto& f) {
                                      f.Field("mHintBubbleLeft", &HintBubblesPanel::mHintBubbleLeft)
                                          .Field("mHintBubbleRight", &HintBubblesPanel::mHintBubbleRight)
                                          .Field("mHintBubbleCenter", &HintBubblesPanel::mHintBubbleCenter);
                                  }}),
        // The settings card slides out from under the top panel, over the level and under the fader.
        Screen<SettingsPanel>({.object = "SettingsPanel", .type = "SettingsPanel", .build = SettingsPanel::Build,
                               .fields = [](auto& f) {
                                   f.Field("settingsBtn", &SettingsPanel::settingsBtn)
                                       .Field("settingsSlidePanel", &SettingsPanel::settingsSlidePanel)
                                       .Field("toggles", &SettingsPanel::toggles)
                                       .Field("privacyBtn", &SettingsPanel::privacyBtn)
                                       .Field("dismissBtn", &SettingsPanel::dismissBtn)
                                       .Field("cardRt", &SettingsPanel::cardRt)
                                       .Field("slideDur", &SettingsPanel::slideDur);
                               },
                               .wire = [](SettingsPanel& s, const MainCanvasParts& parts) {
                                   s.AttachGear(parts.settingsButton);
                                   // With no popup open, the back action slides the card away.
                                   if (parts.backRouter) parts.backRouter->Register(&s);
                               }}),
        // The fader covers the level; the preloader shows over it.
        Screen<GlobalBackground>({.object = "Fader", .type = "GlobalBackground", .build = GlobalBackground::Build}),
        Screen<PreloaderScreen>({.object = "Preloader", .type = "PreloaderScreen", .build = PreloaderScreen::Build,
                                 .fields = [](auto& f) {
                                     f.Field("indicatorShowShowDelay", &PreloaderScreen::indicatorShowShowDelay)
                                         .Field("preloader", &PreloaderScreen::preloader)
                                         .Field("progressSlider", &PreloaderScreen::progressSlider);
                                 },
                                 .wire = [](PreloaderScreen& s, const MainCanvasParts&) {
                                     services::DLCLoader::SetProgressView(&s);
                                 }}),
        // Popups.
        Screen<InfoPopupScreen>({.object = "InfoPopup", .type = "InfoPopupScreen", .build = InfoPopupScreen::Build,
                                 .fields = [](auto& f) {
                                     f.Field("okBtn", &InfoPopupScreen::okBtn)
                                         .Field("titleText", &InfoPopupScreen::titleText)
                                         .Field("descrText", &InfoPopupScreen::descrText);
                                 }}),
        Screen<RateGameScreen>({.object = "RateGamePopup", .type = "RateGameScreen", .build = RateGameScreen::Build,
                                .fields = [](auto& f) {
                                    f.Field("rateBtn", &RateGameScreen::rateBtn)
                                        .Field("starsController", &RateGameScreen::starsController)
                                        .Field("descrTextRT", &RateGameScreen::descrTextRT);
                                }}),
        Screen<OptionsScreen>({.object = "OptionsPopup", .type = "OptionsScreen", .build = OptionsScreen::Build,
                               .fields = [](auto& f) {
                                   f.Field("soundsToggle", &OptionsScreen::soundsToggle)
                                       .Field("musicToggle", &OptionsScreen::musicToggle)
                                       .Field("vibroToggle", &OptionsScreen::vibroToggle)
                                       .Field("policyPrivacyBtn", &OptionsScreen::policyPrivacyBtn)
                                       .Field("debugPanel", &OptionsScreen::debugPanel);
                               }}),
        Screen<DailyHintScreen>({.object = "DailyHintPopup", .type = "DailyHintScreen", .build = DailyHintScreen::Build,
                                 .fields = [](auto& f) { f.Field("getBtn", &DailyHintScreen::getBtn); }}),
        Screen<NeedLoadLevelScreen>({.object = "NeedLoadLevelPopup", .type = "NeedLoadLevelScreen",
                                     .build = NeedLoadLevelScreen::Build,
                                     .fields = [](auto& f) {
                                         f.Field("titleText", &NeedLoadLevelScreen::titleText)
                                             .Field("descrText", &NeedLoadLevelScreen::descrText);
                                     },
                                     .wire = [](NeedLoadLevelScreen& s, const MainCanvasParts&) {
                                         services::DLCLoader::SetNeedLoadPopup(&s);
                                     }}),
        Screen<CheckInternetWarningScreen>({.object = "CheckInternetWarningPopup", .type = "CheckInternetWarningScreen",
                                            .build = CheckInternetWarningScreen::Build}),
        // The tracking context popup has no prompt to lead to on this platform: the tracking manager removes it.
        Screen<ATTContextScreen>({.object = "ATTContextPopup", .type = "ATTContextScreen", .build = ATTContextScreen::Build,
                                  .fields = [](auto& f) { f.Field("nextBtn", &ATTContextScreen::nextBtn); }}),
        // The consent popup, over the other popups: the consent manager shows it.
        Screen<GDPRScreen>({.object = "GDPRPopup", .type = "GDPRScreen", .build = GDPRScreen::Build,
                            .fields = [](auto& f) {
                                f.Field("termsBtn", &GDPRScreen::termsBtn)
                                    .Field("privacyBtn", &GDPRScreen::privacyBtn)
                                    .Field("yesBtn", &GDPRScreen::yesBtn);
                            },
                            .wire = [](GDPRScreen& s, const MainCanvasParts&) { GDPRManager::SetConsentPopup(&s); }}),
        // Catches every touch while active: over every popup.
        Screen<ScreenBlocker>({.object = "ScreenBlocker", .type = "ScreenBlocker", .build = ScreenBlocker::Build,
                               .wire = [](ScreenBlocker& s, const MainCanvasParts&) { ads::TryWatchRewardAd::SetScreenBlocker(&s); }}),
        // A full-screen ad of the fake provider covers the game, its popups and the blocker, and takes taps.
        Screen<FakeAdsContainer>({.object = "FakeAdsContainer", .type = "FakeAdsContainer", .build = FakeAdsContainer::Build}),
        // Slides in over everything and lets touches through.
        Screen<NoConnectionPanel>({.object = "NoConnectionPanel", .type = "NoConnectionPanel",
                                   .build = NoConnectionPanel::Build,
                                   .fields = [](auto& f) { f.Field("text", &NoConnectionPanel::text); }}),
        // A notification that shows while the game runs slides down over everything and lets touches through.
        Screen<NotificationToast>({.object = "NotificationToast", .type = "NotificationToast", .build = NotificationToast::Build,
                                   .fields = [](auto& f) {
                                       f.Field("card", &NotificationToast::card)
                                           .Field("titleText", &NotificationToast::titleText)
                                           .Field("bodyText", &NotificationToast::bodyText);
                                   }}),
        // Rewards fly over everything, popups included, and let touches through.
        Screen<FlyingObjectsEmitter>({.object = "FlyingObjects", .type = "FlyingObjectsEmitter",
                                      .build = FlyingObjectsEmitter::Build,
                                      .fields = [](auto& f) {
                                          f.Field("templates", &FlyingObjectsEmitter::templates)
                                              .Field("hintTemplate", &FlyingObjectsEmitter::hintTemplate)
                                              .Field("hintButtonRT", &FlyingObjectsEmitter::hintButtonRT);
                                      },
                                      .wire = [](FlyingObjectsEmitter& e, const MainCanvasParts& parts) {
                                          if (parts.hintButton) e.hintButtonRT = UILayout::RT(parts.hintButton->GetGameObject());
                                      },
                                      .parts = [] { ComponentRegistry::Register<FlyingObject>("FlyingObject"); }}),
    };
    return rows;
}

int UIScreenRegistry::IndexOf(std::type_index type) {
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == type) return static_cast<int>(i);
    return -1;
}

}  // namespace brenlow::ui
