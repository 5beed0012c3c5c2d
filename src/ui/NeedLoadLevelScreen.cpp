#include "ui/NeedLoadLevelScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using game::GlobalGameData;
using services::InternetChecker;
using S = UIStyle;

namespace {

constexpr engine::Vector4 kPanelBorder{64, 64, 64, 64};
constexpr engine::Vector4 kButtonBorder{56, 56, 56, 56};
constexpr Vector2 kWindowSize{888, 860};

std::string Loca(const std::string& key) { return localization::LocalizationManager::GetLoca(key); }

RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

GameObject* Node(engine::Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = RT(go);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

engine::Image* Sliced(GameObject* go, const std::string& picture, engine::Vector4 border, bool raycast) {
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = S::SlicedPicture(picture, border);
    img->type = engine::DrawImageMode::Sliced;
    img->raycastTarget = raycast;
    return img;
}

engine::Text* Label(GameObject* go, std::shared_ptr<engine::Font> font, float size, engine::Color color,
                    const std::string& value) {
    auto* t = go->AddComponent<engine::Text>();
    t->font = std::move(font);
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->SetText(value);
    return t;
}

}  // namespace

NeedLoadLevelScreen::Parts NeedLoadLevelScreen::BuildPopupParts(engine::Transform* canvasRoot, const std::string& name) {
    Parts parts;
    GameObject* root = Node(canvasRoot, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->SetActive(false);
    parts.root = root;
    GameObject* dimmerGo = Node(root->GetTransform(), "Dimmer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    parts.dimmer = dimmerGo->AddComponent<engine::Image>();
    parts.dimmer->color = S::Dimmer().WithAlpha(0);
    parts.dimmer->raycastTarget = true;

    GameObject* window = Node(root->GetTransform(), "Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kWindowSize);
    Sliced(window, "panel", kPanelBorder, true);
    parts.window = RT(window);
    engine::Transform* w = window->GetTransform();

    GameObject* title = Node(w, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -72}, {-96, 96});
    parts.title = Label(title, S::HeadingFont(), S::kTitleSize, S::Ink(), "");
    GameObject* icon = Node(w, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {200, 200});
    auto* iconImg = icon->AddComponent<engine::Image>();
    iconImg->sprite = S::Picture("icons/no_connection");
    iconImg->preserveAspect = true;
    iconImg->raycastTarget = false;
    GameObject* body = Node(w, "Description", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -90}, {-128, 160});
    parts.descr = Label(body, S::BodyFont(), S::kBodySize, S::Ink(), "");

    GameObject* ok = Node(w, "OkButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 72}, {440, 152});
    engine::Image* back = Sliced(ok, "button_primary", kButtonBorder, true);
    parts.ok = ok->AddComponent<engine::Button>();
    parts.ok->targetGraphic = back;
    GameObject* label = Node(ok->GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-48, -8});
    Label(label, S::BoldFont(), S::kButtonLabelSize, S::White(), Loca("key_ok"));
    return parts;
}

NeedLoadLevelScreen* NeedLoadLevelScreen::Build(engine::Transform* canvasRoot) {
    Parts parts = BuildPopupParts(canvasRoot, "NeedLoadLevelPopup");
    auto* screen = parts.root->AddComponent<NeedLoadLevelScreen>();
    screen->backgroundFaderImg = parts.dimmer;
    screen->windowRt = parts.window;
    screen->isPopup = true;
    // The same light veil as the game's other popups.
    screen->backFadeValue = 0.55f;
    screen->okBtn = parts.ok;
    screen->titleText = parts.title;
    screen->descrText = parts.descr;
    screen->setForm(PopupTypes::DLC);
    return screen;
}

void NeedLoadLevelScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Add(this, &NeedLoadLevelScreen::onOKClick);
    if (engine::Button* b = closeBtn.Get()) b->onClick.Add(this, &NeedLoadLevelScreen::onOKClick);
}

void NeedLoadLevelScreen::OnScreenDestroyed() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Remove(this, &NeedLoadLevelScreen::onOKClick);
    if (engine::Button* b = closeBtn.Get()) b->onClick.Remove(this, &NeedLoadLevelScreen::onOKClick);
    stopLockRecheck();
}

void NeedLoadLevelScreen::setForm(PopupTypes type) {
    mCurPopupType = type;
    if (engine::Text* t = titleText.Get())
        t->SetText(Loca(type == PopupTypes::DLC ? "key_need_load_level_title" : "key_info_title"));
    if (engine::Text* t = descrText.Get())
        t->SetText(Loca(type == PopupTypes::DLC ? "key_need_load_level_descr" : InternetChecker::kNoInternetKey));
}

void NeedLoadLevelScreen::ShowForDLC(Action okClickCallback) {
    setForm(PopupTypes::DLC);
    mOkClickCallback = std::move(okClickCallback);
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    showScreen(nullptr);
    analytics::gameevents::GameEventsAnalyticsManager::SendEvent__check_internet_popup(
        GlobalGameData::Level(), InternetChecker::InternetAvailable());
}

void NeedLoadLevelScreen::ShowWindowOnly(Action okClickCallback) {
    mOkClickCallback = std::move(okClickCallback);
    showWindowOnly(nullptr);
}

void NeedLoadLevelScreen::ShowFake(Action onHideComplete) {
    mCurPopupType = PopupTypes::Fake;
    showLock(std::move(onHideComplete));
}

void NeedLoadLevelScreen::onOKClick() {
    if (mCurPopupType == PopupTypes::DLC)
        onOKDLCClick();
    else
        recheckLock();
}

void NeedLoadLevelScreen::onOKDLCClick() {
    // Kept: every tap of the same form is one more attempt.
    if (mOkClickCallback) {
        Action callback = mOkClickCallback;
        callback();
    }
}

}  // namespace brenlow::ui
