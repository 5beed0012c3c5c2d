#include "ui/SettingsPanel.h"

#include <algorithm>
#include <memory>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/routines/WaitUntil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "ui/BackActionRouter.h"
#include "ui/InstagramBtnController.h"
#include "ui/PublishedPages.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsSlidePanel.h"
#include "ui/SettingsSwitches.h"
#include "ui/SoundsController.h"
#include "ui/ToggleBtn.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using engine::GameObject;
using game::GlobalGameData;
using L = UILayout;
using S = UIStyle;
using Analytics = analytics::gameevents::GameEventsAnalyticsManager;

// The card on the reference canvas: under the gear, a row a switch, the links at the bottom.
constexpr float kCardWidth = 640;
constexpr float kPadTop = 40;
constexpr float kRowHeight = 128;
constexpr float kRowPad = 40;
constexpr float kLinksHeight = 96;
constexpr float kPadBottom = 36;
constexpr float kIcon = 88;
constexpr float kSwitchWidth = 144;
constexpr float kSwitchHeight = 85;
// The card's drop below its edge, kept inside the masked area.
constexpr float kShadow = 24;
// Room between the top panel's lower edge and the card.
constexpr float kBelowTopPanel = 12;

// One face of a switch: the whole row takes the tap; the icon on the left, the switch on the right.
engine::Button* Face(GameObject* row, const char* name, const std::string& icon, const char* picture) {
    GameObject* face = L::Stretch(row->GetTransform(), name);
    L::Solid(face, {1, 1, 1, 0}, true);
    auto* btn = face->AddComponent<engine::Button>();
    L::Picture(L::Node(face->GetTransform(), "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kIcon, kIcon}), icon);
    engine::Image* knob =
        L::Picture(L::Node(face->GetTransform(), "Switch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {kSwitchWidth, kSwitchHeight}),
                   picture);
    btn->targetGraphic = knob;
    return L::PressFeedback(btn);
}

// A link of the bottom row: a label in the action colour that takes taps on its whole rectangle.
engine::Button* Link(GameObject* links, const char* name, float anchorX, const std::string& text) {
    GameObject* go = L::Node(links->GetTransform(), name, {anchorX, 0}, {anchorX + 0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-8, 0});
    L::Solid(go, {1, 1, 1, 0}, true);
    auto* btn = go->AddComponent<engine::Button>();
    engine::Text* label = L::Label(L::Stretch(go->GetTransform(), "Label"), S::BoldFont(), S::kSmallSize, S::Primary(),
                                   engine::TextAnchor::MiddleCenter, text);
    btn->targetGraphic = label;
    return L::PressFeedback(btn);
}

}  // namespace

SettingsPanel* SettingsPanel::Build(engine::Transform* canvas, const std::string& object) {
    GameObject* root = L::Stretch(canvas, object);
    auto* panel = root->AddComponent<SettingsPanel>();

    // Beside the open card a tap slides it away (and reaches nothing beneath).
    GameObject* dismiss = L::Stretch(root->GetTransform(), "Dismiss");
    engine::Image* catcher = L::Solid(dismiss, {1, 1, 1, 0}, true);
    panel->dismissBtn = dismiss->AddComponent<engine::Button>();
    panel->dismissBtn->targetGraphic = catcher;
    dismiss->SetActive(false);

    // The card slides out from under the top panel: outside the masked area below it, it is neither
    // drawn nor tapped.
    GameObject* area = L::Node(root->GetTransform(), "SlideArea", {0, 1}, {1, 1}, {0.5f, 1},
                               {0, -(S::kGap + S::kTopPanelHeight + kBelowTopPanel)}, {0, 0});
    area->AddComponent<engine::Mask>()->showMaskGraphic = false;
    GameObject* card = L::Node(area->GetTransform(), "SettingsSlidePanel", {0, 1}, {0, 1}, {0, 1}, {S::kGap, 0}, {kCardWidth, 0});
    L::Sliced(card, "panel", L::kPanelBorder, true);
    panel->settingsSlidePanel = card->AddComponent<SettingsSlidePanel>();
    panel->cardRt = L::RT(card);

    for (const SettingsSwitches::Switch& s : SettingsSwitches::All()) {
        GameObject* row = L::Node(card->GetTransform(), s.object, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-2 * kRowPad, kRowHeight});
        auto* toggle = row->AddComponent<ToggleBtn>();
        toggle->OnBtn = Face(row, "OnBtn", s.iconOn, "toggle_on");
        toggle->OffBtn = Face(row, "OffBtn", s.iconOff, "toggle_off");
        GameObject* caption = L::Node(row->GetTransform(), "Caption", {0, 0}, {1, 1}, {0, 0.5f}, {kIcon + S::kGap, 0},
                                      {-(kIcon + S::kGap + kSwitchWidth + S::kGap), 0});
        L::Label(caption, S::BodyFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleLeft, L::Loca(s.captionKey));
        panel->toggles.emplace_back(toggle);
    }

    GameObject* links = L::Node(card->GetTransform(), "Links", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-2 * kRowPad, kLinksHeight});
    panel->privacyBtn = Link(links, "PrivacyButton", 0, L::Loca("key_settings_privacy"));
    engine::Button* social = Link(links, "SocialButton", 0.5f, L::Loca("key_settings_follow_us"));
    social->GetGameObject()->AddComponent<InstagramBtnController>()->btn = social;
    panel->layoutCard();
    return panel;
}

void SettingsPanel::AttachGear(engine::Button* gear) {
    if (!gear) return;
    SettingsBtn* btn = gear->GetGameObject()->GetComponent<SettingsBtn>();
    if (!btn) btn = gear->GetGameObject()->AddComponent<SettingsBtn>();
    btn->btn = gear;
    settingsBtn = btn;
}

void SettingsPanel::Awake() {
    if (SettingsBtn* gear = settingsBtn.Get()) {
        if (engine::Button* b = gear->Btn()) mGearClick = b->onClick.Connect(this, &SettingsPanel::onGearClick);
    }
    if (engine::Button* d = dismissBtn.Get()) mDismissClick = d->onClick.Connect(this, &SettingsPanel::onDismissClick);
    if (engine::Button* p = privacyBtn.Get()) mPrivacyClick = p->onClick.Connect(this, &SettingsPanel::openPrivacy);
    mToggleChanged.clear();
    mToggleChanged.resize(toggles.size());
    refreshToggles();
    if (SettingsSlidePanel* slide = settingsSlidePanel.Get()) slide->HideImmediate();
}

void SettingsPanel::OnEnable() {
    // Hidden while the gear spun, the panel lost its routine and the gear would stay locked for good:
    // back to the state's resting look, gear unlocked.
    if (mRoutine.IsRunning()) return;
    if (SettingsBtn* gear = settingsBtn.Get()) {
        gear->StopAnim();
        if (engine::Button* b = gear->Btn()) b->SetInteractable(true);
    }
    if (SettingsSlidePanel* slide = settingsSlidePanel.Get()) {
        if (mCurState == States::Opened) {
            slide->ShowImmediate();
        } else {
            slide->HideImmediate();
        }
    }
    if (engine::Button* d = dismissBtn.Get()) d->GetGameObject()->SetActive(mCurState == States::Opened);
}

void SettingsPanel::OnDestroy() {
    if (BackActionRouter* router = BackActionRouter::Current()) router->Unregister(this);
}

bool SettingsPanel::IsAnimating() const { return mRoutine.IsRunning(); }

ToggleBtn* SettingsPanel::Toggle(const std::string& object) const {
    const int i = SettingsSwitches::IndexOf(object);
    return i >= 0 && static_cast<std::size_t>(i) < toggles.size() ? toggles[static_cast<std::size_t>(i)].Get() : nullptr;
}

void SettingsPanel::onGearClick() { openClose(); }

void SettingsPanel::onDismissClick() {
    if (mCurState == States::Opened) openClose();
}

bool SettingsPanel::OnBackAction() {
    if (!GetGameObject()->ActiveInHierarchy()) return false;
    if (mRoutine.IsRunning()) return true;  // the card is on its way: the back action waits for it
    if (mCurState != States::Opened) return false;
    openClose();
    return true;
}

void SettingsPanel::openClose() {
    if (mRoutine.IsRunning() || !GetGameObject()->ActiveInHierarchy()) return;
    mRoutine = StartRoutine(openCloseRoutine());
}

engine::Routine SettingsPanel::openCloseRoutine() {
    engine::Ref<SettingsBtn> gearRef = settingsBtn;
    SettingsBtn* gear = gearRef.Get();
    SettingsSlidePanel* slide = settingsSlidePanel.Get();
    if (!gear || !slide) co_return;
    if (engine::Button* b = gear->Btn()) b->SetInteractable(false);
    auto spun = std::make_shared<bool>(false);
    auto markSpun = [spun] { *spun = true; };
    engine::GameObject* dismiss = dismissBtn.Get() ? dismissBtn->GetGameObject() : nullptr;
    if (mCurState == States::Closed) {
        // The switches show what is stored now, also a change made elsewhere since the last opening.
        refreshToggles();
        if (dismiss) dismiss->SetActive(true);
        SoundsController::PlaySound(SoundsController::SoundTypes::Whoosh);
        gear->RotateAnim(slideDur, 360, markSpun);
        slide->ShowAnim(slideDur, nullptr);
        mCurState = States::Opened;
    } else {
        if (dismiss) dismiss->SetActive(false);
        gear->RotateAnim(slideDur, -360, markSpun);
        slide->HideAnim(slideDur, nullptr);
        mCurState = States::Closed;
    }
    // Until the spin ends; a gear that goes away or stops spinning on its own ends the wait too.
    auto spinOver = [spun, gearRef] { return *spun || !gearRef.Get() || !gearRef->IsSpinning(); };
    co_await engine::WaitUntil(spinOver);
    if (SettingsBtn* g = gearRef.Get()) {
        if (engine::Button* b = g->Btn()) b->SetInteractable(true);
    }
}

void SettingsPanel::refreshToggles() {
    const auto& rows = SettingsSwitches::All();
    const std::size_t n = std::min(rows.size(), toggles.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsubscribed while the value is set, so the refresh never reports a change.
        if (i < mToggleChanged.size()) mToggleChanged[i].Disconnect();
        ToggleBtn* t = toggles[i].Get();
        if (!t) continue;
        const bool offered = !rows[i].soundAndMusic || GlobalGameData::SoundsAndMusicActive();
        t->Deactivate(false);
        t->SetValue(rows[i].get());
        t->Deactivate(!offered);
        t->GetGameObject()->SetActive(offered);
        if (i < mToggleChanged.size())
            mToggleChanged[i] = t->OnValueChangedEvent.Connect(&mToggleChanged[i], [this, i](bool on) { onToggle(i, on); });
    }
    layoutCard();
}

void SettingsPanel::layoutCard() {
    engine::RectTransform* card = cardRt.Get();
    if (!card) return;
    // The rows offered, one under the other, then the links.
    float y = kPadTop;
    engine::Transform* cardT = card;
    for (int i = 0; i < cardT->ChildCount(); ++i) {
        engine::Transform* child = cardT->GetChild(i);
        GameObject* go = child->GetGameObject();
        if (!go->ActiveSelf()) continue;
        auto* rt = static_cast<engine::RectTransform*>(child);
        rt->SetAnchoredPosition({0, -y});
        y += rt->SizeDelta().y;
    }
    y += kPadBottom;
    card->SetSizeDelta({kCardWidth, y});
    if (auto* area = static_cast<engine::RectTransform*>(card->Parent())) area->SetSizeDelta({0, y + kShadow});
    // Under the gear: at the left edge, or at the right one for a left-handed player.
    const bool right = GlobalGameData::LeftHanded();
    const float side = right ? 1.0f : 0.0f;
    card->SetAnchorMin({side, 1});
    card->SetAnchorMax({side, 1});
    card->SetPivot({side, 1});
    const float x = right ? -S::kGap : S::kGap;
    if (SettingsSlidePanel* slide = settingsSlidePanel.Get()) {
        slide->showPos = {x, 0};
        slide->hidePos = {x, y + kShadow};
        if (!slide->IsMoving()) {
            if (mCurState == States::Closed) slide->HideImmediate();
            else slide->ShowImmediate();
        }
    }
}

void SettingsPanel::onToggle(std::size_t index, bool on) {
    const auto& rows = SettingsSwitches::All();
    if (index >= rows.size()) return;
    const SettingsSwitches::Switch& s = rows[index];
    if (s.reportAs) Analytics::SendEvent__settings(*s.reportAs, on ? Analytics::SettingsStatus::on : Analytics::SettingsStatus::off);
    if (s.set) s.set(on);
    // The left-handed switch moves the gear, and the card goes with it.
    layoutCard();
}

void SettingsPanel::openPrivacy() { PublishedPages::OpenPrivacyPolicy("SettingsPanel"); }

}  // namespace brenlow::ui
