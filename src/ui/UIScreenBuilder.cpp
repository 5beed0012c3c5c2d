/*
 * Builds the interface in code: the main canvas with its panels, level-end layer and registry
 * screens, the pre-start screen on a canvas of its own, and a flat level picture. The main canvas
 * goes up in a fixed order, with MainCanvasParts carrying results to later steps: the panels
 * first, the picture area fitted between them, the level-end objects inside that area, the
 * screens, the UIManager references, and last the wiring of each screen to the parts. Both
 * canvases stay inactive until their references are set, since activation is what lets Awake run.
 * BuildPictureStandIn adds to a finished main canvas.
 */
#include "ui/UIScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/NoInternetBtnHelper.h"
#include "ui/BackActionRouter.h"
#include "ui/BoosterHintBtn.h"
#include "ui/ButtonAnim.h"
#include "ui/CanvasAspectMatch.h"
#include "ui/CirclePreloader.h"
#include "ui/FinalCheckMark.h"
#include "ui/GamePrestartScreen.h"
#include "ui/GlowText.h"
#include "ui/HintBtnIconShakeAnim.h"
#include "ui/HintPanel.h"
#include "ui/LevelText.h"
#include "ui/MainCanvas.h"
#include "ui/ManualScaler.h"
#include "ui/ResizeBetweenElems.h"
#include "ui/RotatedElement.h"
#include "ui/ThemeFollower.h"
#include "ui/TopPanelMirror.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"
#include "ui/UIScreenRegistry.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using L = UILayout;
using S = UIStyle;

namespace {

void BuildTopPanel(Transform* root, MainCanvasParts& parts) {
    // The gap kGap stays free above the panel and on both sides of it: the width is the parent's
    // less two gaps, centred.
    GameObject* top = L::Node(root, "TopPanel", {0, 1}, {1, 1}, {0.5f, 1}, {0, -S::kGap}, {-2 * S::kGap, S::kTopPanelHeight});
    L::Sliced(top, "panel", L::kPanelBorder);
    parts.topPanel = L::RT(top);
    Transform* t = top->GetTransform();

    // Round buttons turn and shrink about their centres, so their pivots sit there.
    GameObject* gear = L::Node(t, "SettingsButton", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {24 + S::kRoundButton / 2, 0},
                               {S::kRoundButton, S::kRoundButton});
    parts.settingsButton = L::RoundButton(gear, "icons/gear", 80);

    // Each side gives up the 24-unit inset, the round button and 24 more units of air. Both sides
    // lose the same, so the caption stays centred and clear of the buttons when TopPanelMirror
    // swaps them.
    GameObject* caption = L::Node(t, "LevelCaption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-2 * (S::kRoundButton + 48), 0});
    Text* captionText = L::Label(caption, S::HeadingFont(), S::kCaptionSize, S::Ink(), TextAnchor::MiddleCenter, "");
    // The caption flashes amber when the level number changes.
    GameObject* captionGlow = L::Stretch(caption->GetTransform(), "Glow");
    Text* glowText = L::Label(captionGlow, S::HeadingFont(), S::kCaptionSize, S::Accent(), TextAnchor::MiddleCenter, "");
    captionGlow->SetActive(false);
    auto* glow = caption->AddComponent<GlowText>();
    glow->mainText = captionText;
    glow->glowText = glowText;
    caption->AddComponent<LevelText>();

    // Pivoted in its middle, so the pulse grows it about its centre; its right edge keeps the margin.
    GameObject* hint = L::Node(t, "HintButton", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-24 - S::kRoundButton / 2, 0},
                               {S::kRoundButton, S::kRoundButton});
    // Put together here and not by RoundButton, which hangs the icon straight on the button: this
    // icon has to sit under Face.
    Image* back = L::Picture(hint, "button_round", true);
    auto* hintBtn = hint->AddComponent<engine::Button>();
    hintBtn->targetGraphic = back;
    // Must come before targetTransform is set below: this call adds the ButtonAnim that is fetched
    // there without a null check.
    L::PressFeedback(hintBtn);
    // A press while offline says why the button does not answer.
    hint->AddComponent<services::NoInternetBtnHelper>();
    // The face (the swinging bulb and the badges) gives way to the spinner while a video is awaited.
    GameObject* face = L::Stretch(hint->GetTransform(), "Face");
    // The press shrinks the face: the button's own scale belongs to its pulse.
    hint->GetComponent<ButtonAnim>()->targetTransform = face->GetTransform();
    GameObject* icon = L::Centered(face->GetTransform(), "Icon", {0, 4}, {96, 96});
    L::Picture(icon, "icons/hint_bulb");
    icon->AddComponent<HintBtnIconShakeAnim>();
    GameObject* badge = L::Node(face->GetTransform(), "CountBadge", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-16, -18},
                                {S::kBadge, S::kBadge});
    L::Picture(badge, "badge");
    GameObject* count = L::Node(badge->GetTransform(), "Count", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0});
    Text* countText = L::Label(count, S::BoldFont(), S::kBadgeSize, S::White(), TextAnchor::MiddleCenter, "0");
    // Shares the corner with the count badge and starts hidden, so the count is what shows at
    // first.
    GameObject* video = L::Node(face->GetTransform(), "VideoBadge", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -18}, {76, 76});
    L::Picture(video, "icons/video_badge");
    video->SetActive(false);
    // A sibling of Face and not its child, so hiding the face leaves the spinner visible.
    CirclePreloader* spinner = CirclePreloader::Build(hint->GetTransform(), "Spinner", {0, 0}, {112, 112}, 40, 22, 8);
    auto* booster = hint->AddComponent<BoosterHintBtn>();
    booster->btn = hintBtn;
    booster->adsPanel = video;
    booster->countBadge = badge;
    booster->countText = countText;
    // The pulse gets the whole button while ButtonAnim was given the face, so the two scales do
    // not write to the same transform.
    booster->idleTrForStupidAnim = hint->GetTransform();
    booster->HideOnPreloaderPanel = face;
    booster->m_CirclePreloader = spinner;
    parts.hintButton = booster;

    // Both buttons go where the player's hand wants them (mirrored for a left-handed player).
    auto* mirror = top->AddComponent<TopPanelMirror>();
    mirror->settingsButtonRT = L::RT(gear);
    mirror->hintButtonRT = L::RT(hint);
    // The same 24 as in the positions above: for a right-handed player TopPanelMirror works out 24
    // + kRoundButton / 2 from each edge and leaves the buttons where they were built.
    mirror->inset = 24;
}

void BuildBottomPanel(Transform* root, MainCanvasParts& parts) {
    // The panel's rectangle covers the hint prompt and the banner room under it; only the prompt is drawn.
    GameObject* bottom = L::Node(root, "BottomPanel", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, S::kBottomPanelHeight});
    parts.bottomPanel = L::RT(bottom);
    GameObject* prompt = L::Node(bottom->GetTransform(), "HintPanel", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                 {-2 * S::kGap, L::kPillHeight});
    L::Sliced(prompt, "pill", L::kPillBorder);
    prompt->AddComponent<engine::CanvasGroup>();
    L::Picture(L::Node(prompt->GetTransform(), "Bulb", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 4}, {76, 76}), "icons/hint_bulb");
    // The bulb ends at 36 + 76 = 112, so the text starts 16 units after it at 128 and stops 40
    // short of the right end.
    GameObject* text = L::Node(prompt->GetTransform(), "Prompt", {0, 0}, {1, 1}, {0, 0.5f}, {128, 4}, {-128 - 40, 0});
    L::Label(text, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleLeft, L::Loca("key_tutorial_hint"));
    parts.hintPanel = prompt->AddComponent<HintPanel>();
}

// Needs parts.pictureArea: everything here is a child of that area, so it is centred on the level
// picture and not on the screen. The confetti is made first and so lies under the check mark.
void BuildLevelEnd(MainCanvasParts& parts) {
    RectTransform* area = parts.pictureArea;
    GameObject* confetti = L::Node(area, "Confetti", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {980, 980});
    L::Picture(confetti, "confetti");
    // The pieces drift slowly round the check mark while it is up.
    confetti->AddComponent<RotatedElement>();
    parts.confetti = confetti;

    GameObject* mark = L::Node(area, "FinalCheckMark", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {S::kCheckMark, S::kCheckMark});
    L::Picture(L::Centered(mark->GetTransform(), "Glow", {0, 0}, {760, 760}), "glow");
    Image* check = L::Picture(L::Stretch(mark->GetTransform(), "Check"), "icons/check_mark");
    auto* fcm = mark->AddComponent<FinalCheckMark>();
    fcm->imgSpr = check;
    parts.checkMark = fcm;
}

}  // namespace

MainCanvasParts UIScreenBuilder::BuildMainCanvas(Transform* parent) {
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
    parts.backRouter = root->AddComponent<BackActionRouter>();
    root->AddComponent<ThemeFollower>();
    Transform* t = root->GetTransform();

    // The level picture's place: between the panels (the level scene itself is drawn by the world camera).
    GameObject* area = L::Node(t, "PictureArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    parts.pictureArea = L::RT(area);

    GameObject* gameUi = L::Stretch(t, "GameUI");
    parts.gameUi = gameUi;
    BuildTopPanel(gameUi->GetTransform(), parts);
    BuildBottomPanel(gameUi->GetTransform(), parts);
    // Both panel rectangles must be in parts by now; the area is fitted between them before
    // anything is put into it.
    auto* between = area->AddComponent<ResizeBetweenElems>();
    between->topRT = parts.topPanel;
    between->bottomRT = parts.bottomPanel;
    between->Resize();
    BuildLevelEnd(parts);

    // Every screen and panel over the level, in the registry's drawing order.
    auto* manager = root->AddComponent<UIManager>();
    const auto& rows = UIScreenRegistry::Rows();
    parts.screens.reserve(rows.size());
    manager->screens.reserve(rows.size());
    for (const UIScreenRegistry::Row& row : rows) {
        engine::Component* screen = row.build(t, row.object);
        if (!screen) engine::Log::Error("[UIScreenBuilder] the screen \"" + row.object + "\" was not built");
        // A failed screen still takes its place as null in both lists. Skipping it would shift the
        // later entries, and UIManager::ScreenOf, which indexes screens by row, would look at the
        // wrong object.
        parts.screens.push_back(screen);
        manager->screens.emplace_back(screen ? screen->GetGameObject() : nullptr);
    }

    manager->canvasGameUI = canvas;
    manager->gameUiPanelDefault = gameUi;
    // The panel and level-end builders have to have run: hintButton, checkMark and hintPanel are
    // used without a null check.
    manager->hintBtnRT = L::RT(parts.hintButton->GetGameObject());
    manager->finalCheckMark = parts.checkMark->GetGameObject();
    manager->HintPanelGO = parts.hintPanel->GetGameObject();
    manager->ConfettiScreen = parts.confetti;
    parts.manager = manager;

    // A second pass, because each wire function receives parts, which holds all the screens and
    // the manager only now.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].wire && parts.screens[i]) rows[i].wire(*parts.screens[i], parts);

    // The confetti, the check mark and the hint prompt were built active; UIManager::Awake
    // switches them off once the tree wakes.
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
    root->AddComponent<ThemeFollower>();
    Transform* t = root->GetTransform();

    // Takes raycasts, so touches stop at the background instead of reaching what lies beneath.
    Image* back = L::Solid(L::Stretch(t, "Background"), S::Background(), true);
    GameObject* logo = L::Centered(t, "Logo", {0, 260}, {320, 320});
    L::Picture(logo, "logo");
    // Taller phones have more room above the name: the mark moves up into it and grows a little.
    auto* shape = logo->AddComponent<ManualScaler>();
    // Rows run from the squattest screen to the tallest: 19.5:10 is 1.95, 18:9 is 2 and 22:9 about
    // 2.44. Each pairs a shift with a scale; at 1.15 the 320-unit logo becomes 368 units.
    shape->Ratio_19_5_x_10 = {{0, 40}, 1.04f};
    shape->Ratio_18_x_9 = {{0, 50}, 1.06f};
    shape->Ratio_18_5_x_9 = {{0, 60}, 1.08f};
    shape->Ratio_18_7_x_9 = {{0, 64}, 1.08f};
    shape->Ratio_19_x_9 = {{0, 72}, 1.1f};
    shape->Ratio_19_3_x_9 = {{0, 80}, 1.1f};
    shape->Ratio_19_5_x_9 = {{0, 90}, 1.12f};
    shape->Ratio_22_x_9 = {{0, 140}, 1.15f};
    GameObject* name = L::Centered(t, "GameName", {0, -20}, {960, 160});
    L::Label(name, S::HeadingFont(), S::kGameNameSize, S::Ink(), TextAnchor::MiddleCenter, "Quarrow");
    GameObject* bar = L::Centered(t, "ProgressBar", {0, -420}, {720, 48});
    engine::Slider* slider = L::ProgressBar(bar);

    auto* screen = root->AddComponent<GamePrestartScreen>();
    screen->BackColor = S::Background();
    screen->cg = group;
    screen->backImg = back;
    screen->progressSlider = slider;
    screen->sceneToLoad = sceneToLoad;
    root->SetActive(true);
    return screen;
}

// Call it after BuildMainCanvas, which fills pictureArea and root. A prefix of levels/7 loads
// levels/7_bg.svg and levels/7_region.svg; the returned image is the first, with the region as its
// child.
Image* UIScreenBuilder::BuildPictureStandIn(const MainCanvasParts& parts, const std::string& picturePrefix) {
    GameObject* go = L::Node(parts.pictureArea, "LevelPicture", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                             {-2 * S::kMargin, -2 * S::kMargin});
    // The picture goes under the check mark and the celebration: first among the area's children.
    go->GetTransform()->SetSiblingIndex(0);
    // The camera's clear colour behind the level: the screen ground.
    GameObject* ground = L::Stretch(parts.root->GetTransform(), "LevelGround");
    // First under the canvas root, so the ground lies behind the picture area, the panels and the
    // screens.
    ground->GetTransform()->SetSiblingIndex(0);
    L::Solid(ground, S::Background(), false);
    Image* img = go->AddComponent<Image>();
    img->sprite = engine::Sprite::Load(picturePrefix + "_bg.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
    // Covers the same rectangle with the same aspect rule, so the region lines up with the
    // background if both files share their proportions.
    Image* region = L::Stretch(go->GetTransform(), "Region")->AddComponent<Image>();
    region->sprite = engine::Sprite::Load(picturePrefix + "_region.svg");
    region->preserveAspect = true;
    region->raycastTarget = false;
    return img;
}

}  // namespace brenlow::ui
