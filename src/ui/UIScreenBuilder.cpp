#include "ui/UIScreenBuilder.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "ui/BoosterHintBtn.h"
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
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/ScreenBlocker.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UIManager.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using S = UIStyle;

namespace {

constexpr engine::Vector4 kPanelBorder{64, 64, 64, 64};
constexpr engine::Vector4 kPillBorder{56, 0, 56, 0};
constexpr engine::Vector4 kButtonBorder{56, 56, 56, 56};
constexpr engine::Vector4 kTrackBorder{24, 0, 24, 0};
constexpr engine::Vector4 kFillBorder{20, 0, 20, 0};
constexpr float kPillHeight = 112;
constexpr int kPreloaderCells = 12;

std::string Loca(const std::string& key) { return localization::LocalizationManager::GetLoca(key); }

RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

/// An object with a rect transform: anchors, pivot, anchored position and size.
GameObject* Node(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                 Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = RT(go);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

/// An object centred on its parent's centre.
GameObject* Centered(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

/// An object covering its whole parent.
GameObject* Stretch(Transform* parent, const std::string& name) {
    return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* Picture(GameObject* go, const std::string& picture, bool raycast = false) {
    Image* img = go->AddComponent<Image>();
    img->sprite = S::Picture(picture);
    img->preserveAspect = true;
    img->raycastTarget = raycast;
    return img;
}

Image* Sliced(GameObject* go, const std::string& picture, engine::Vector4 border, bool raycast = false) {
    Image* img = go->AddComponent<Image>();
    img->sprite = S::SlicedPicture(picture, border);
    img->type = engine::DrawImageMode::Sliced;
    img->raycastTarget = raycast;
    return img;
}

Image* Solid(GameObject* go, engine::Color color, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

Text* Label(GameObject* go, std::shared_ptr<engine::Font> font, float size, engine::Color color, TextAnchor align,
            std::string value) {
    Text* t = go->AddComponent<Text>();
    t->font = std::move(font);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    t->SetText(std::move(value));
    return t;
}

/// A white round button with an icon; its tint goes to the round picture.
engine::Button* RoundButton(GameObject* go, const std::string& icon, float iconSize) {
    Image* back = Picture(go, "button_round", true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    Picture(Centered(go->GetTransform(), "Icon", {0, 4}, {iconSize, iconSize}), icon);
    return btn;
}

/// A primary pill button with a white label.
engine::Button* PrimaryButton(GameObject* go, const std::string& label) {
    Image* back = Sliced(go, "button_primary", kButtonBorder, true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    GameObject* text = Node(go->GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-48, -8});
    Label(text, S::BoldFont(), S::kButtonLabelSize, S::White(), TextAnchor::MiddleCenter, label);
    return btn;
}

/// A progress bar: the track with the fill 4 units inside, driven by a slider on the root object (which
/// has no graphic of its own, so the pointer never moves the bar).
engine::Slider* ProgressBar(GameObject* go) {
    Transform* t = go->GetTransform();
    Sliced(Stretch(t, "Track"), "progress_track", kTrackBorder);
    GameObject* area = Node(t, "FillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    GameObject* fill = Node(area->GetTransform(), "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Sliced(fill, "progress_fill", kFillBorder);
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = RT(fill);
    slider->interactable = false;
    slider->SetValueWithoutNotify(0);
    return slider;
}

/// A popup root: a full-screen dimmer that swallows touches behind it and a centred rounded window.
template <class TScreen>
TScreen* PopupRoot(Transform* parent, const std::string& name, Vector2 windowSize, GameObject*& window) {
    GameObject* root = Stretch(parent, name);
    Image* dimmer = Solid(Stretch(root->GetTransform(), "Dimmer"), S::Dimmer().WithAlpha(0), true);
    window = Centered(root->GetTransform(), "Window", {0, 0}, windowSize);
    Sliced(window, "panel", kPanelBorder, true);
    auto* screen = root->AddComponent<TScreen>();
    screen->backgroundFaderImg = dimmer;
    screen->windowRt = RT(window);
    screen->isPopup = true;
    // A lighter veil than the default keeps the level readable behind a popup.
    screen->backFadeValue = 0.55f;
    root->SetActive(false);
    return screen;
}

/// The popup's title; popups with a close button put it lower, clear of the button in the corner.
Text* PopupTitle(GameObject* window, const std::string& text, float fromTop = 64) {
    GameObject* go = Node(window->GetTransform(), "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {-96, 96});
    return Label(go, S::HeadingFont(), S::kTitleSize, S::Ink(), TextAnchor::MiddleCenter, text);
}

Text* PopupBody(GameObject* window, const std::string& text, float centerY, float height) {
    GameObject* go = Node(window->GetTransform(), "Description", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, centerY},
                          {-128, height});
    return Label(go, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleCenter, text);
}

engine::Button* CloseButton(GameObject* window) {
    GameObject* go = Node(window->GetTransform(), "Close", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-88, -88}, {104, 104});
    return RoundButton(go, "icons/close", 60);
}

void BuildTopPanel(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* top = Node(root, "TopPanel", {0, 1}, {1, 1}, {0.5f, 1}, {0, -S::kGap}, {-2 * S::kGap, S::kTopPanelHeight});
    Sliced(top, "panel", kPanelBorder);
    parts.topPanel = RT(top);
    Transform* t = top->GetTransform();

    GameObject* gear = Node(t, "SettingsButton", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {S::kRoundButton, S::kRoundButton});
    parts.settingsButton = RoundButton(gear, "icons/gear", 80);

    GameObject* caption = Node(t, "LevelCaption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-2 * (S::kRoundButton + 48), 0});
    Label(caption, S::HeadingFont(), S::kCaptionSize, S::Ink(), TextAnchor::MiddleCenter, "");
    caption->AddComponent<LevelText>();

    GameObject* hint = Node(t, "HintButton", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {S::kRoundButton, S::kRoundButton});
    engine::Button* hintBtn = RoundButton(hint, "icons/hint_bulb", 96);
    GameObject* badge = Node(hint->GetTransform(), "CountBadge", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-16, -18},
                             {S::kBadge, S::kBadge});
    Picture(badge, "badge");
    GameObject* count = Node(badge->GetTransform(), "Count", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0});
    Text* countText = Label(count, S::BoldFont(), S::kBadgeSize, S::White(), TextAnchor::MiddleCenter, "0");
    GameObject* video = Node(hint->GetTransform(), "VideoBadge", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -18}, {76, 76});
    Picture(video, "icons/video_badge");
    video->SetActive(false);
    auto* booster = hint->AddComponent<BoosterHintBtn>();
    booster->btn = hintBtn;
    booster->adsPanel = video;
    booster->countBadge = badge;
    booster->countText = countText;
    parts.hintButton = booster;
}

void BuildBottomPanel(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    // The panel's rectangle covers the hint prompt and the banner room under it; only the prompt is drawn.
    GameObject* bottom = Node(root, "BottomPanel", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, S::kBottomPanelHeight});
    parts.bottomPanel = RT(bottom);
    GameObject* prompt = Node(bottom->GetTransform(), "HintPanel", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                              {-2 * S::kGap, kPillHeight});
    Sliced(prompt, "pill", kPillBorder);
    prompt->AddComponent<engine::CanvasGroup>();
    Picture(Node(prompt->GetTransform(), "Bulb", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 4}, {76, 76}), "icons/hint_bulb");
    GameObject* text = Node(prompt->GetTransform(), "Prompt", {0, 0}, {1, 1}, {0, 0.5f}, {128, 4}, {-128 - 40, 0});
    Label(text, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleLeft, Loca("key_tutorial_hint"));
    parts.hintPanel = prompt->AddComponent<HintPanel>();
}

void BuildLevelEnd(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    RectTransform* area = parts.pictureArea;
    GameObject* confetti = Node(area, "Confetti", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {980, 980});
    Picture(confetti, "confetti");
    parts.confetti = confetti;

    GameObject* mark = Node(area, "FinalCheckMark", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                            {S::kCheckMark, S::kCheckMark});
    Picture(Centered(mark->GetTransform(), "Glow", {0, 0}, {760, 760}), "glow");
    Image* check = Picture(Stretch(mark->GetTransform(), "Check"), "icons/check_mark");
    auto* fcm = mark->AddComponent<FinalCheckMark>();
    fcm->imgSpr = check;
    parts.checkMark = fcm;

    // The next-level card sits over the bottom panel (the hint prompt is gone by then).
    GameObject* card = Node(root, "NextLevelPanel", {0, 0}, {1, 0}, {0.5f, 0}, {0, S::kBannerHeight - 8},
                            {-2 * S::kGap, 336});
    Sliced(card, "panel", kPanelBorder);
    card->AddComponent<engine::CanvasGroup>();
    GameObject* title = Node(card->GetTransform(), "Title", {0, 0}, {1, 1}, {0, 0.5f}, {72, 4}, {-72 - 56 - S::kNextButton - 24, 0});
    Label(title, S::HeadingFont(), S::kTitleSize, S::Ink(), TextAnchor::MiddleLeft, Loca("key_level_complete"));
    GameObject* next = Node(card->GetTransform(), "NextButton", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-48, 4},
                            {S::kNextButton, S::kNextButton});
    Image* nextBack = Picture(next, "button_round_primary", true);
    auto* nextBtn = next->AddComponent<engine::Button>();
    nextBtn->targetGraphic = nextBack;
    GameObject* arrowSlot = Centered(next->GetTransform(), "ArrowSlot", {-6, 6}, {136, 136});
    GameObject* arrow = Centered(arrowSlot->GetTransform(), "Arrow", {0, 0}, {136, 136});
    Picture(arrow, "icons/next_arrow");
    arrow->AddComponent<NextBtnIconIdleAnim>();
    auto* nls = card->AddComponent<NextLevelScreen>();
    nls->btn = nextBtn;
    parts.nextLevel = nls;
}

void BuildBubbles(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* panel = Stretch(root, "HintBubbles");
    auto* bubbles = panel->AddComponent<HintBubblesPanel>();
    auto make = [&](const char* name, Vector2 pivot) {
        GameObject* b = Node(panel->GetTransform(), name, {0, 0}, {0, 0}, pivot, {0, 0}, {560, kPillHeight});
        Sliced(b, "pill", kPillBorder);
        GameObject* tx = Node(b->GetTransform(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-80, 0});
        auto* bubble = b->AddComponent<HintBubble>();
        bubble->mText = Label(tx, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleCenter, "");
        b->SetActive(false);
        return bubble;
    };
    bubbles->mHintBubbleLeft = make("BubbleLeft", {0, 0});
    bubbles->mHintBubbleRight = make("BubbleRight", {1, 0});
    bubbles->mHintBubbleCenter = make("BubbleCenter", {0.5f, 0});
    parts.bubbles = bubbles;
}

void BuildFader(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* fader = Stretch(root, "Fader");
    Solid(fader, S::Background(), true);
    parts.fader = fader->AddComponent<GlobalBackground>();
    fader->SetActive(false);
}

void BuildPreloader(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* go = Stretch(root, "Preloader");
    // The window has no picture of its own: it only carries the indicator and the slider, which appear late.
    GameObject* content = Centered(go->GetTransform(), "Content", {0, 0}, {720, 360});

    GameObject* ring = Centered(content->GetTransform(), "CircleIndicator", {0, 40}, {300, 300});
    auto* group = ring->AddComponent<engine::CanvasGroup>();
    auto* circle = ring->AddComponent<CirclePreloader>();
    circle->cg = group;
    constexpr float kRadius = 116;
    constexpr float kCell = 48;
    std::vector<GameObject*> lit;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kPreloaderCells; ++i) {
            // Clockwise from the top, as a clock's hand moves.
            const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / kPreloaderCells;
            const Vector2 at{float(kRadius * std::cos(angle)), float(kRadius * std::sin(angle))};
            GameObject* cell = Centered(ring->GetTransform(), (pass == 0 ? "Cell" : "Lit") + std::to_string(i), at,
                                        {kCell, kCell});
            Picture(cell, pass == 0 ? "preloader_cell_dim" : "preloader_cell");
            if (pass == 1) lit.push_back(cell);
        }
    }
    for (GameObject* cell : lit) circle->activeCells.emplace_back(cell);
    GameObject* loading = Node(ring->GetTransform(), "Loading", {0, 0}, {1, 0}, {0.5f, 1}, {0, -32}, {200, 56});
    Label(loading, S::BodyFont(), S::kSmallSize, S::Muted(), TextAnchor::MiddleCenter, Loca("key_loading"));
    ring->SetActive(false);

    GameObject* sliderGo = Centered(content->GetTransform(), "PercentSlider", {0, 24}, {600, 48});
    ProgressBar(sliderGo);
    GameObject* percent = Node(sliderGo->GetTransform(), "Percent", {0, 0}, {1, 0}, {0.5f, 1}, {0, -24}, {0, 56});
    Text* percentText = Label(percent, S::BodyFont(), S::kSmallSize, S::Muted(), TextAnchor::MiddleCenter, "0%");
    auto* control = sliderGo->AddComponent<SliderFillImageControl2>();
    control->sliderText = percentText;
    sliderGo->SetActive(false);

    auto* screen = go->AddComponent<PreloaderScreen>();
    screen->windowRt = RT(content);
    screen->preloader = circle;
    screen->progressSlider = control;
    go->SetActive(false);
    parts.preloader = screen;
}

void BuildInfoPopup(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* window = nullptr;
    auto* screen = PopupRoot<InfoPopupScreen>(root, "InfoPopup", {888, 680}, window);
    screen->titleText = PopupTitle(window, "");
    screen->descrText = PopupBody(window, "", 24, 260);
    GameObject* ok = Node(window->GetTransform(), "OkButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 72}, {440, 152});
    screen->okBtn = PrimaryButton(ok, Loca("key_ok"));
    parts.infoPopup = screen;
}

void BuildRatePopup(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* window = nullptr;
    auto* screen = PopupRoot<RateGameScreen>(root, "RateGamePopup", {888, 680}, window);
    PopupTitle(window, Loca("key_rate_title"), 136);
    PopupBody(window, Loca("key_rate_descr"), 20, 120);
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Node(window->GetTransform(), "Star" + std::to_string(i), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                {float(i - 2) * 148, 96}, {136, 136});
        Picture(star, "icons/star_empty", true);
        star->AddComponent<engine::Button>();
    }
    screen->closeBtn = CloseButton(window);
    parts.rateGame = screen;
}

void BuildOptionsPopup(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* window = nullptr;
    auto* screen = PopupRoot<OptionsScreen>(root, "OptionsPopup", {888, 680}, window);
    PopupTitle(window, Loca("key_settings_title"), 136);
    const char* icons[] = {"icons/sound_on", "icons/music_on", "icons/vibration"};
    const char* labels[] = {"key_settings_sound", "key_settings_music", "key_settings_vibration"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Node(window->GetTransform(), std::string("Toggle") + std::to_string(i), {0.5f, 0}, {0.5f, 0},
                             {0.5f, 0}, {float(i - 1) * 240, 168}, {176, 176});
        RoundButton(b, icons[i], 112);
        GameObject* label = Node(b->GetTransform(), "Label", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -8}, {236, 56});
        Label(label, S::BodyFont(), S::kSmallSize, S::Muted(), TextAnchor::MiddleCenter, Loca(labels[i]));
    }
    screen->closeBtn = CloseButton(window);
    parts.options = screen;
}

void BuildDailyHintPopup(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* window = nullptr;
    auto* screen = PopupRoot<DailyHintScreen>(root, "DailyHintPopup", {888, 860}, window);
    PopupTitle(window, Loca("key_daily_hint_title"), 96);
    Picture(Centered(window->GetTransform(), "Glow", {0, 110}, {400, 400}), "glow");
    Picture(Centered(window->GetTransform(), "Bulb", {0, 110}, {220, 220}), "icons/hint_bulb");
    PopupBody(window, Loca("key_daily_hint_descr"), -100, 120);
    GameObject* get = Node(window->GetTransform(), "GetButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 72}, {440, 152});
    screen->getBtn = PrimaryButton(get, Loca("key_daily_hint_claim"));
    parts.dailyHint = screen;
}

void BuildNeedLoadPopup(Transform* root, UIScreenBuilder::MainCanvasParts& parts) {
    GameObject* window = nullptr;
    auto* screen = PopupRoot<NeedLoadLevelScreen>(root, "NeedLoadLevelPopup", {888, 760}, window);
    PopupTitle(window, Loca("key_need_load_level_title"), 136);
    Picture(Centered(window->GetTransform(), "Icon", {0, 40}, {200, 200}), "icons/no_connection");
    PopupBody(window, Loca("key_need_load_level_descr"), -160, 160);
    screen->closeBtn = CloseButton(window);
    parts.needLoad = screen;
}

}  // namespace

UIScreenBuilder::MainCanvasParts UIScreenBuilder::BuildMainCanvas(Transform* parent) {
    MainCanvasParts parts;
    GameObject* root = GameObject::CreateWith<RectTransform>("MainCanvas", parent);
    // Everything is built asleep and woken at once, so every reference is set before any Awake.
    root->SetActive(false);
    parts.root = root;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<CanvasAspectMatch>();
    parts.mainCanvas = root->AddComponent<MainCanvas>();
    Transform* t = root->GetTransform();

    // The level picture's place: between the panels (the level scene itself is drawn by the world camera).
    GameObject* area = Node(t, "PictureArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RT(area)->SetOffsetMin({0, S::kBottomPanelHeight});
    RT(area)->SetOffsetMax({0, -(S::kTopPanelHeight + S::kGap)});
    parts.pictureArea = RT(area);

    GameObject* gameUi = Stretch(t, "GameUI");
    BuildTopPanel(gameUi->GetTransform(), parts);
    BuildBottomPanel(gameUi->GetTransform(), parts);
    BuildLevelEnd(t, parts);
    BuildBubbles(t, parts);
    BuildFader(t, parts);
    BuildPreloader(t, parts);
    BuildInfoPopup(t, parts);
    BuildRatePopup(t, parts);
    BuildOptionsPopup(t, parts);
    BuildDailyHintPopup(t, parts);
    BuildNeedLoadPopup(t, parts);

    GameObject* blocker = Stretch(t, "ScreenBlocker");
    Solid(blocker, {1, 1, 1, 0}, true);
    blocker->AddComponent<ScreenBlocker>();
    blocker->SetActive(false);
    parts.blocker = blocker;

    auto* manager = root->AddComponent<UIManager>();
    manager->canvasGameUI = canvas;
    manager->globalBack = parts.fader;
    manager->gameUiPanelDefault = gameUi;
    manager->rateGameScreenUI = parts.rateGame;
    manager->preloaderScreenUI = parts.preloader;
    manager->dailyHintScreen = parts.dailyHint;
    manager->needLoadLevelScreen = parts.needLoad;
    manager->hintBtnRT = RT(parts.hintButton->GetGameObject());
    manager->finalCheckMark = parts.checkMark->GetGameObject();
    manager->HintPanelGO = parts.hintPanel->GetGameObject();
    manager->nextlevelScreen = parts.nextLevel;
    manager->ConfettiScreen = parts.confetti;
    manager->infoPopupScreenUI = parts.infoPopup;
    manager->hintBubblesPanel = parts.bubbles;
    manager->m_ScreenBlocker = blocker;
    parts.manager = manager;

    // The settings gear opens the settings popup.
    engine::Ref<OptionsScreen> options(parts.options);
    parts.settingsButton->onClick.Add(parts.settingsButton, [options] {
        if (OptionsScreen* o = options.Get()) o->Show(nullptr);
    });

    root->SetActive(true);
    return parts;
}

GamePrestartScreen* UIScreenBuilder::BuildPrestartScreen(const std::string& sceneToLoad) {
    GameObject* root = GameObject::CreateWith<RectTransform>("GamePrestartScreen");
    root->SetActive(false);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 100;
    root->AddComponent<CanvasAspectMatch>();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    Transform* t = root->GetTransform();

    Image* back = Solid(Stretch(t, "Background"), S::Background(), true);
    Picture(Centered(t, "Logo", {0, 260}, {320, 320}), "logo");
    GameObject* name = Centered(t, "GameName", {0, -20}, {960, 160});
    Label(name, S::HeadingFont(), S::kGameNameSize, S::Ink(), TextAnchor::MiddleCenter, "Quarrow");
    GameObject* bar = Centered(t, "ProgressBar", {0, -420}, {720, 48});
    engine::Slider* slider = ProgressBar(bar);

    auto* screen = root->AddComponent<GamePrestartScreen>();
    screen->BackColor = S::Background();
    screen->cg = group;
    screen->backImg = back;
    screen->progressSlider = slider;
    screen->sceneToLoad = sceneToLoad;
    root->SetActive(true);
    return screen;
}

Image* UIScreenBuilder::BuildPictureStandIn(const MainCanvasParts& parts, const std::string& picturePrefix) {
    GameObject* go = Node(parts.pictureArea, "LevelPicture", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                          {-2 * S::kMargin, -2 * S::kMargin});
    // The picture goes under the check mark and the celebration: first among the area's children.
    go->GetTransform()->SetSiblingIndex(0);
    // The camera's clear colour behind the level: the screen ground.
    GameObject* ground = Stretch(parts.root->GetTransform(), "LevelGround");
    ground->GetTransform()->SetSiblingIndex(0);
    Solid(ground, S::Background(), false);
    Image* img = go->AddComponent<Image>();
    img->sprite = engine::Sprite::Load(picturePrefix + "_bg.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
    Image* region = Stretch(go->GetTransform(), "Region")->AddComponent<Image>();
    region->sprite = engine::Sprite::Load(picturePrefix + "_region.svg");
    region->preserveAspect = true;
    region->raycastTarget = false;
    return img;
}

}  // namespace brenlow::ui
