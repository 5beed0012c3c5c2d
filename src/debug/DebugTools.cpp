/*
 * Builds the development tools in code: the log reporter, the debug panels and the drawn cursor.
 * Each public builder first checks for a development build; otherwise BuildLogFile does nothing,
 * BuildPanels returns an empty result and BuildCursor returns null. The two canvas builders follow
 * one order: CanvasRoot makes an inactive root, children and references are added, and only then
 * is the root activated, which lets the components wake fully wired. The helpers above them each
 * make one kind of control.
 */
#include "debug/DebugTools.h"

#include "debug/AnimatedCursor.h"
#include "debug/AnimatedCursor_CustomPart.h"
#include "debug/DebugDisableOptionsPanel.h"
#include "debug/DebugPanel.h"
#include "debug/ReporterManager.h"
#include "debug/ReporterMessageReceiver.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GamePlayController.h"
#include "ui/BoosterHintBtn.h"
#include "ui/CanvasAspectMatch.h"
#include "ui/MainCanvasParts.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::debug {

using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using L = ui::UILayout;
using S = ui::UIStyle;

namespace {

constexpr engine::Vector4 kFieldBorder{56, 0, 56, 0};
constexpr float kRowHeight = 112;
constexpr float kDebugButton = 112;

// A button on the track's soft ground (a text entry's) with an ink label, for the panel's lesser
// actions: it reads against the white panel in either theme.
engine::Button* PillButton(GameObject* go, const std::string& label) {
    engine::Image* back = L::Sliced(go, "field", kFieldBorder, true);
    auto* btn = go->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    // Stretched over the button, then 48 narrower and 8 lower and raised by 4: in a button 112
    // high the label is 104 high and spans 8 to 112 from the bottom.
    GameObject* text = L::Node(go->GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-48, -8});
    L::Label(text, S::BoldFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleCenter, label);
    return btn;
}

// A one-line text entry: the track's soft ground, the placeholder, the selection behind the text.
engine::InputField* Field(GameObject* go, const std::string& placeholder) {
    engine::Image* ground = L::Sliced(go, "field", kFieldBorder, true);
    Transform* t = go->GetTransform();
    // Created before the two texts so that it lies behind them in the child order.
    GameObject* selection = L::Node(t, "Selection", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -28});
    engine::Image* highlight = L::Sliced(selection, "pill", L::kPillBorder);
    engine::Color accent = S::Accent();
    accent.a = 0.35f;
    highlight->color = accent;
    GameObject* hint = L::Node(t, "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, 0});
    engine::Text* hintText = L::Label(hint, S::BodyFont(), S::kBodySize, S::Muted(), TextAnchor::MiddleLeft, placeholder);
    hintText->wrap = false;
    // The same box as the placeholder, 40 in from either side, so typed text begins where the
    // placeholder did.
    GameObject* text = L::Node(t, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, 0});
    engine::Text* label = L::Label(text, S::BoldFont(), S::kButtonLabelSize, S::Ink(), TextAnchor::MiddleLeft, "");
    label->wrap = false;
    auto* field = go->AddComponent<engine::InputField>();
    field->targetGraphic = ground;
    field->textComponent = label;
    field->placeholder = hintText;
    field->selectionHighlight = highlight;
    return field;
}

// One switch row of the hiding panel: the label on the left, the switch on the right.
engine::Toggle* SwitchRow(Transform* window, const std::string& name, const std::string& label, float y) {
    // The row hangs from the window's top edge by `y` and keeps kMargin free on both sides.
    GameObject* row = L::Node(window, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-2 * S::kMargin, kRowHeight});
    // The label stops 200 short of the right edge; the switch takes 160 of that, leaving 40
    // between them.
    GameObject* text = L::Node(row->GetTransform(), "Label", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-200, 0});
    L::Label(text, S::BodyFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleLeft, label)->wrap = false;
    GameObject* sw = L::Node(row->GetTransform(), "Switch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {160, 96});
    engine::Image* off = L::Picture(sw, "switch_off", true);
    // The "on" picture is a child stretched over the "off" one and is handed to the toggle as its
    // graphic.
    engine::Image* on = L::Picture(L::Stretch(sw->GetTransform(), "On"), "switch_on");
    auto* toggle = sw->AddComponent<engine::Toggle>();
    toggle->targetGraphic = off;
    toggle->graphic = on;
    return toggle;
}

DebugDisableOptionsPanel* BuildOptions(Transform* canvas, const ui::MainCanvasParts& parts) {
    // Under the level entry, so both read at once.
    GameObject* window = L::Centered(canvas, "DebugDisableOptionsPanel", {0, -200}, {840, 640});
    // Stays inactive when the canvas root is woken; DebugPanel::OpenOptions activates it.
    window->SetActive(false);
    L::Sliced(window, "panel", L::kPanelBorder, true);
    L::PopupTitle(window, "Hide for recording", 112);
    auto* panel = window->AddComponent<DebugDisableOptionsPanel>();
    // Rows are 112 high and 128 apart, so 16 lies between them; the last ends at 592 in a window
    // 640 high. A new row needs a taller window.
    panel->tgUI = SwitchRow(window->GetTransform(), "UIToggle", "Hint and settings buttons", -224);
    panel->tgDescr = SwitchRow(window->GetTransform(), "DescrToggle", "Hint prompt", -352);
    panel->tgLevel = SwitchRow(window->GetTransform(), "LevelToggle", "Level caption", -480);
    panel->closeBtn = L::CloseButton(window);
    // Any part may be null. Its reference is then left unset, and the panel's Show skips it.
    if (parts.hintButton) panel->hintBtnGO = parts.hintButton->GetGameObject();
    if (parts.settingsButton) panel->settingsPanelGO = parts.settingsButton->GetGameObject();
    if (parts.bottomPanel) panel->descrTextGO = parts.bottomPanel->GetGameObject();
    if (parts.topPanel) {
        // Looked up by name, so renaming the caption object would leave the level switch with
        // nothing to hide.
        if (Transform* caption = parts.topPanel->Find("LevelCaption")) panel->levelTextGO = caption->GetGameObject();
    }
    return panel;
}

// An overlay canvas on the reference resolution, built asleep.
GameObject* CanvasRoot(const std::string& name, int order) {
    GameObject* root = GameObject::CreateWith<engine::RectTransform>(name);
    // Whoever calls this must activate the root once its children and references are in place.
    root->SetActive(false);
    root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    root->AddComponent<ui::CanvasAspectMatch>();
    return root;
}

}  // namespace

void DebugTools::BuildLogFile() {
    if (!engine::Application::IsDevelopmentBuild()) return;
    GameObject* reporter = GameObject::Create("Reporter");
    reporter->AddComponent<ReporterMessageReceiver>();
    reporter->AddComponent<ReporterManager>();
}

DebugTools::Panels DebugTools::BuildPanels(const ui::MainCanvasParts& parts, game::GamePlayController* play) {
    Panels out;
    if (!engine::Application::IsDevelopmentBuild()) return out;
    // Built asleep and woken at once, so the panel's Awake finds every reference set.
    GameObject* root = CanvasRoot("DebugCanvas", kCanvasOrder);
    Transform* t = root->GetTransform();

    GameObject* panelGo = L::Stretch(t, "DebugPanel");
    Transform* p = panelGo->GetTransform();
    auto* panel = panelGo->AddComponent<DebugPanel>();
    // The opener sits at the left edge just under the top panel, clear of the gear and the picture.
    const float underTop = -(S::kGap + S::kTopPanelHeight + S::kGap);
    // Anchored to the top left corner, where a negative y runs downwards: a gap, the top panel's
    // height and another gap.
    GameObject* opener = L::Node(p, "DebugBtn", {0, 1}, {0, 1}, {0, 1}, {S::kGap, underTop}, {kDebugButton, kDebugButton});
    panel->DebugBtn = L::RoundButton(opener, "icons/debug", 72);

    // Starts one gap to the right of the opener, so the opener stays uncovered while the entry is
    // open.
    GameObject* entry = L::Node(p, "SetLevelPanel", {0, 1}, {0, 1}, {0, 1}, {S::kGap + kDebugButton + S::kGap, underTop}, {760, 560});
    L::Sliced(entry, "panel", L::kPanelBorder, true);
    Transform* e = entry->GetTransform();
    GameObject* title = L::Node(e, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -56}, {-2 * S::kMargin, 72});
    L::Label(title, S::HeadingFont(), S::kCaptionSize, S::Ink(), TextAnchor::MiddleLeft, "Go to level");
    // The field's 400 and the jump button's 216 leave 144 of the panel's 760 for both margins and
    // the space between.
    GameObject* field = L::Node(e, "InputField", {0, 1}, {0, 1}, {0, 1}, {S::kMargin, -152}, {400, kRowHeight});
    engine::InputField* input = Field(field, "Level");
    // Ten characters can still spell a number too big for an int, such as 9999999999; ParseLevel
    // refuses it.
    input->characterLimit = 10;
    panel->inputField = input;
    GameObject* go = L::Node(e, "RestartBtn", {1, 1}, {1, 1}, {1, 1}, {-S::kMargin, -152}, {216, kRowHeight + 8});
    panel->restartBtn = L::PrimaryButton(go, "Go");
    GameObject* ads = L::Node(e, "AdDebugBtn", {0, 1}, {1, 1}, {0.5f, 1}, {0, -304}, {-2 * S::kMargin, kRowHeight});
    panel->adDebugBtn = PillButton(ads, "Ads debugger");
    // The button above covers 304 to 416, this one 424 to 536, which leaves 24 at the bottom of
    // the 560 high panel.
    GameObject* hide = L::Node(e, "DisableOptionsBtn", {0, 1}, {1, 1}, {0.5f, 1}, {0, -424}, {-2 * S::kMargin, kRowHeight});
    panel->DisableOptionsBtn = PillButton(hide, "Hide for recording");
    panel->setLevelPanelGO = entry;
    // May be null: JumpToEnteredLevel then refuses the jump with a warning.
    panel->gamePlayController = play;

    // A sibling of the debug panel rather than its child, created after it.
    DebugDisableOptionsPanel* options = BuildOptions(t, parts);
    panel->disableOptionsPanel = options;

    // Waking also runs DebugPanel::OnEnable, which closes the level entry, so the entry needs no
    // hiding of its own here.
    root->SetActive(true);
    out.canvas = root;
    out.panel = panel;
    out.options = options;
    return out;
}

GameObject* DebugTools::BuildCursor() {
    if (!engine::Application::IsDevelopmentBuild()) return nullptr;
    GameObject* root = CanvasRoot("CursorCanvas", kCursorCanvasOrder);
    // Anchored to the canvas corner from which AnimatedCursor::Update measures the pointer; the
    // centre pivot puts the middle of the cursor on it.
    GameObject* cursor = L::Node(root->GetTransform(), "AnimatedCursor", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    GameObject* ring = L::Centered(cursor->GetTransform(), "Ring", {0, 0}, {96, 96});
    L::Picture(ring, "cursor_ring");
    GameObject* dot = L::Centered(cursor->GetTransform(), "Dot", {0, 0}, {28, 28});
    L::Picture(dot, "cursor_dot");
    auto* part = cursor->AddComponent<AnimatedCursor_CustomPart>();
    // Pressed, the ring closes in and the dot swells, like a finger on glass; released, both go back.
    constexpr float kDur = 0.08f;
    // Repeats the pose the pictures are built in, because release animates back to these values.
    // Parts start in Idle, so nothing plays before the first press.
    part->StateDataIdle = {{L::RT(ring), {0, 0, 0}, {0, 0, 0}, 1.0f, kDur}, {L::RT(dot), {0, 0, 0}, {0, 0, 0}, 1.0f, kDur}};
    // The ring shrinks from 96 to about 69 and turns by 45 while the dot grows from 28 to about
    // 45, so the dot still fits inside the ring.
    part->StateDataDown = {{L::RT(ring), {0, 0, 0}, {0, 0, 45}, 0.72f, kDur}, {L::RT(dot), {0, 0, 0}, {0, 0, 0}, 1.6f, kDur}};
    // The root is still inactive, so the custom part is already in place when AnimatedCursor's
    // Awake collects the parts.
    cursor->AddComponent<AnimatedCursor>();
    root->SetActive(true);
    return root;
}

}  // namespace brenlow::debug
