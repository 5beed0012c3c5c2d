/*
 * Lays out the consent popup and carries one consent round from Show to the stored callback. Show
 * resets the round's flags and keeps the callback; the accept button records the answer and starts
 * the hiding; the callback gets the answer once hideScreen reports back. Both links lead to the
 * same address, and opening it leaves the round as it is. Each stage also sends its own analytics
 * event: show, accept, then close.
 */
#include "ui/GDPRScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/BuildSettings.h"
#include "ui/GamePrestartScreen.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using Analytics = analytics::gameevents::GameEventsAnalyticsManager;

// A link in small print: its text is the button's picture.
engine::Button* Link(engine::GameObject* go, const std::string& label) {
    engine::Text* text = UILayout::Label(go, UIStyle::BodyFont(), UIStyle::kSmallSize, UIStyle::Primary(),
                                         engine::TextAnchor::MiddleCenter, label);
    // The button is pressed through its text, so the text has to catch touches itself.
    text->raycastTarget = true;
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = text;
    return UILayout::PressFeedback(btn);
}

}  // namespace

GDPRScreen* GDPRScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<GDPRScreen>(canvas, object, {888, 900}, window);
    // A little darker than the other popups: the player has to read it.
    screen->backFadeValue = 0.68f;
    L::PopupTitle(window, L::Loca("key_gdpr_title"), 80);
    L::PopupBody(window, L::Loca("key_gdpr_descr"), 110, 300);
    engine::Transform* w = window->GetTransform();
    // The two 340-wide links sit at -190 and 190, so they span -360 to -20 and 20 to 360, with a
    // gap of 40 between them.
    screen->termsBtn = Link(L::Centered(w, "TermsLink", {-190, -120}, {340, 72}), L::Loca("key_gdpr_terms"));
    screen->privacyBtn = Link(L::Centered(w, "PrivacyLink", {190, -120}, {340, 72}), L::Loca("key_gdpr_privacy_policy"));
    screen->yesBtn = L::BottomButton(window, "OkButton", L::Loca("key_gdpr_accept"));
    return screen;
}

// Slashes at the end are dropped first, so a site stored with or without them gives the same
// address. An empty site gives just "/policy".
std::string GDPRScreen::PolicyAddress() {
    std::string site = game::BuildSettings::Current().privacyPolicyURL;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/policy";
}

void GDPRScreen::OnScreenCreated() {
    if (engine::Button* b = termsBtn.Get()) mTermsClick = b->onClick.Connect(this, &GDPRScreen::onPolicy);
    if (engine::Button* b = privacyBtn.Get()) mPrivacyClick = b->onClick.Connect(this, &GDPRScreen::onPolicy);
    if (engine::Button* b = yesBtn.Get()) mYesClick = b->onClick.Connect(this, &GDPRScreen::onYes);
}

void GDPRScreen::BringToFront(std::function<void()> done) {
    // The start-up screen draws over every canvas of the game; it gives way to the popup.
    if (GamePrestartScreen::Instance()) {
        // Here `done` is handed on with the hiding; without a start-up screen it runs before this
        // method returns.
        UIManager::HideGamePrestartScreen(std::move(done));
    } else if (done) {
        done();
    }
}

void GDPRScreen::Show(std::function<void(bool accepted)> onHideCallback) {
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::show);
    mIsAccepted = false;
    // A popup shown a second time still has this set from its last hiding, and onYes would ignore
    // every press.
    mHiding = false;
    mHideCallback = std::move(onHideCallback);
    showScreen(nullptr);
}

void GDPRScreen::onPolicy() { engine::Application::OpenURL(PolicyAddress()); }

void GDPRScreen::onYes() {
    // A second press while the popup is closing is dropped, so the accept and close events go out
    // once a round.
    if (mHiding) return;
    mIsAccepted = true;
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::accept);
    hide();
}

void GDPRScreen::hide() {
    mHiding = true;
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::close);
    hideScreen([this] {
        // Moved out before the call, so the callback may call Show again without its new callback
        // being cleared here.
        std::function<void(bool)> callback = std::move(mHideCallback);
        mHideCallback = nullptr;
        if (callback) callback(mIsAccepted);
    });
}

}  // namespace brenlow::ui
