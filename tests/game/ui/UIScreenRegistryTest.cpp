/*
 * Checks that the table of screen rows, the canvas built from it and the manager's list agree, and
 * that the popups on that canvas stack, cover and close as they should. A row's position is the
 * shared key: the same index finds the row, the built component in the parts and the object in the
 * manager. Further tests copy the whole canvas to see that its references move to the copy, tap
 * real buttons through the input queue, and follow the views that the scene loader is given and
 * loses again.
 */
#include "ui/UIScreenRegistry.h"

#include <set>
#include <string>
#include <typeindex>

#include "ScreensTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/UIRaycaster.h"
#include "services/DLCLoader.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/ClosablePopup.h"
#include "ui/DailyHintScreen.h"
#include "ui/GlobalBackground.h"
#include "ui/HintBubblesPanel.h"
#include "ui/HintPanel.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/NextLevelScreen.h"
#include "ui/NoConnectionPanel.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/ScreenBlocker.h"
#include "ui/SettingsPanel.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using namespace brenlow::ui;
using Row = UIScreenRegistry::Row;

class UIScreenRegistryTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Cleared before the build and again in TearDown, since queued pointer events are static
        // state that would otherwise carry over between tests.
        engine::Input::Reset();
        parts = UIScreenBuilder::BuildMainCanvas();
    }
    void TearDown() override {
        engine::Input::Reset();
        ScreensFixture::TearDown();
    }
    // A finger tap in the middle of `go`, as the player would do it.
    void Tap(engine::GameObject* go) {
        // The tap point is the centre of the world rectangle, so the object must be laid out and
        // not covered there, or the tap lands on something else.
        const engine::Rect r = static_cast<engine::RectTransform*>(go->GetTransform())->GetWorldRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::QueuePointer(at, true);
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    }
    // The sibling index stands for the drawing order: a higher index under the same parent is
    // drawn later and lies on top.
    static int Order(const engine::Component* c) { return c->GetTransform()->GetSiblingIndex(); }

    MainCanvasParts parts;
};

// Every screen type the game registers reaches the same object through the canvas parts and the manager.
template <class... T>
void ExpectEachReachedByType(const MainCanvasParts& parts) {
    (
        [&] {
            // The lambda is expanded once per type by the comma fold, so a failure names its own
            // type and the remaining types are still checked.
            T* screen = parts.Get<T>();
            EXPECT_NE(screen, nullptr) << typeid(T).name();
            EXPECT_EQ(UIManager::Get<T>(), screen) << typeid(T).name();
        }(),
        ...);
}

TEST_F(UIScreenRegistryTest, EveryRowIsBuiltOnceUnderItsNameInDrawingOrderAndReachedByItsType) {
    const auto& rows = UIScreenRegistry::Rows();
    // Both lists must match the table in length before the loop uses one index for all three.
    ASSERT_EQ(parts.screens.size(), rows.size());
    ASSERT_EQ(parts.manager->screens.size(), rows.size());
    std::set<std::string> names, types;
    std::set<std::type_index> keys;
    int previous = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Inserting into a set gives false for a value already there, so a repeated object name,
        // type name or class is reported at the second row that uses it.
        EXPECT_TRUE(names.insert(row.object).second) << "two rows named " << row.object;
        EXPECT_TRUE(types.insert(row.type).second) << "two rows of type " << row.type;
        EXPECT_TRUE(keys.insert(row.key).second) << "two rows for one class: " << row.object;
        EXPECT_EQ(UIScreenRegistry::IndexOf(row.key), static_cast<int>(i));
        engine::Component* screen = parts.screens[i];
        ASSERT_NE(screen, nullptr) << row.object;
        // Applying typeid to the dereferenced pointer gives the class of the actual object, so a
        // row that built a base or another class would fail here.
        EXPECT_EQ(std::type_index(typeid(*screen)), row.key) << row.object;
        engine::GameObject* go = screen->GetGameObject();
        EXPECT_EQ(go->Name(), row.object);
        EXPECT_EQ(go->GetTransform()->Parent(), parts.root->GetTransform()) << row.object;
        // Indexes must rise strictly but need not be adjacent, so other children may stand between
        // the screens.
        EXPECT_GT(Order(screen), previous) << row.object << " draws out of its row's order";
        previous = Order(screen);
        EXPECT_EQ(parts.manager->screens[i].Get(), go) << row.object;
        // The level frame comes first; every row draws over it.
        EXPECT_GT(Order(screen), parts.gameUi->GetTransform()->GetSiblingIndex()) << row.object;
    }
    // The hint prompt is part of the canvas but has no row, which makes it the example for a
    // failed lookup: -1 by key, and null by type below.
    EXPECT_EQ(UIScreenRegistry::IndexOf(typeid(HintPanel)), -1);
    ExpectEachReachedByType<NextLevelScreen, HintBubblesPanel, GlobalBackground, PreloaderScreen, InfoPopupScreen,
                            RateGameScreen, OptionsScreen, DailyHintScreen, NeedLoadLevelScreen,
                            CheckInternetWarningScreen, ScreenBlocker, NoConnectionPanel, SettingsPanel>(parts);
    // A class without a row is nobody's screen.
    EXPECT_EQ(parts.Get<HintPanel>(), nullptr);
    EXPECT_EQ(UIManager::Get<HintPanel>(), nullptr);
}

// Popups start hidden under the blocker, so an active blocker swallows taps on any of them; the
// no-connection panel draws over everything and lets touches through.
TEST_F(UIScreenRegistryTest, PopupsStartHiddenUnderTheBlocker) {
    const int blocker = Order(parts.Get<ScreenBlocker>());
    int popups = 0;
    for (engine::Component* c : parts.screens) {
        auto* screen = dynamic_cast<BaseScreen*>(c);
        // Screens that are not derived from the base screen, and those not marked as popups, are
        // passed over here.
        if (!screen || !screen->isPopup) continue;
        ++popups;
        EXPECT_FALSE(screen->GetGameObject()->ActiveSelf()) << screen->GetGameObject()->Name();
        EXPECT_LT(Order(screen), blocker) << screen->GetGameObject()->Name();
    }
    // A lower bound lets new popups be added without touching this test, and it also keeps the
    // loop from passing when it matched nothing.
    EXPECT_GE(popups, 6) << "the game's six popups at least";
    EXPECT_FALSE(parts.Get<NoConnectionPanel>()->GetGameObject()->ActiveSelf());
    EXPECT_GT(Order(parts.Get<NoConnectionPanel>()), blocker);

    InfoPopupScreen* info = parts.Get<InfoPopupScreen>();
    info->Show("Title", "Text", nullptr);
    Play(0.6);
    // Enabled after the popup is open, so the raycast at the OK button's centre has two active
    // candidates and the drawing order decides between them.
    UIManager::ScreenBlockerEnable(true);
    Frame();
    const engine::Rect r = static_cast<engine::RectTransform*>(info->okBtn->GetTransform())->GetWorldRect();
    EXPECT_EQ(engine::UIRaycaster::Raycast({r.x + r.width / 2, r.y + r.height / 2})->GetGameObject(),
              parts.Get<ScreenBlocker>()->GetGameObject());
}

// The rows register their component types with the fields of their bases, so a copy of the canvas
// (Instantiate) or a prefab brings every screen along with its references.
TEST_F(UIScreenRegistryTest, RowTypesAreRegisteredWithTheirFieldsAndACopyKeepsEveryScreen) {
    // Types must be registered before they can be looked up by name below.
    engine::RegisterUIComponents();
    RegisterUIScreenComponents();
    for (const Row& row : UIScreenRegistry::Rows()) {
        const engine::ComponentType* type = engine::ComponentRegistry::FindByName(row.type);
        ASSERT_NE(type, nullptr) << row.type;
        // The row holds its class twice, as a name and as a type key; a registration under the
        // right name for the wrong class is caught here.
        EXPECT_EQ(type->type, row.key) << row.type;
    }
    const struct {
        const char* type;
        const char* field;
    } fields[] = {
        {"InfoPopupScreen", "windowRt"},    {"InfoPopupScreen", "okBtn"},   {"OptionsScreen", "closeBtn"},
        {"RateGameScreen", "closeBtn"},     {"RateGameScreen", "isPopup"},  {"NeedLoadLevelScreen", "okBtn"},
        {"NeedLoadLevelScreen", "descrText"}, {"CheckInternetWarningScreen", "okBtn"},
        {"PreloaderScreen", "progressSlider"}, {"NoConnectionPanel", "text"}, {"UIManager", "screens"},
    };
    for (const auto& f : fields) {
        const engine::ComponentType* type = engine::ComponentRegistry::FindByName(f.type);
        ASSERT_NE(type, nullptr) << f.type;
        // The lookup goes through the derived type's name even for a field of a base class, such
        // as closeBtn, so it also shows that the base fields were registered along with it.
        EXPECT_NE(type->FindField(f.field), nullptr) << f.type << "." << f.field;
    }

    engine::GameObject* copy = engine::Instantiate(parts.root);
    ASSERT_NE(copy, nullptr);
    auto* manager = copy->GetComponent<UIManager>();
    // The newly made copy takes over as the current instance although the original canvas still
    // exists, so the static calls below reach the copy.
    ASSERT_EQ(UIManager::Instance(), manager);
    const auto& rows = UIScreenRegistry::Rows();
    ASSERT_EQ(manager->screens.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* go = manager->screens[i].Get();
        ASSERT_NE(go, nullptr) << rows[i].object;
        // A reference carried over unchanged would still be non-null, so it is compared with the
        // original object as well.
        EXPECT_NE(go, parts.screens[i]->GetGameObject()) << rows[i].object << " still points into the original";
        EXPECT_EQ(go->GetTransform()->Parent(), copy->GetTransform()) << rows[i].object;
    }
    // Follows the button upwards from inside the copy: it has to end at the copy's own screen. The
    // argument true includes inactive objects, which is needed because the popup is hidden.
    EXPECT_EQ(UIManager::GetNeedLoadLevelScreen()->okBtn->GetGameObject()->GetComponentInParent<NeedLoadLevelScreen>(true),
              UIManager::GetNeedLoadLevelScreen());
}

// The two popups with a close button share their base: a tap on "Close" hides the popup through the
// stack, and the popup it covered comes back.
TEST_F(UIScreenRegistryTest, TheCloseButtonHidesEitherClosablePopup) {
    // The casts bring two different classes to one pointer type, so the same steps run for both
    // through the shared base.
    for (ClosablePopup* popup : {static_cast<ClosablePopup*>(parts.Get<OptionsScreen>()),
                                 static_cast<ClosablePopup*>(parts.Get<RateGameScreen>())}) {
        const std::string name = popup->GetGameObject()->Name();
        ASSERT_NE(popup->closeBtn.Get(), nullptr) << name;
        EXPECT_EQ(popup->closeBtn->GetGameObject()->Name(), "Close");
        InfoPopupScreen* below = parts.Get<InfoPopupScreen>();
        below->Show("Below", "Covered", nullptr);
        Play(0.6);
        popup->Show(nullptr);
        // Long enough for the covered popup to go and the new one to come, as both are checked
        // straight afterwards.
        Play(1.2);
        ASSERT_TRUE(popup->GetGameObject()->ActiveSelf()) << name;
        EXPECT_FALSE(below->GetGameObject()->ActiveSelf());
        Tap(popup->closeBtn->GetGameObject());
        Play(1.0);
        EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << name;
        EXPECT_TRUE(below->GetGameObject()->ActiveSelf()) << "the covered popup comes back after " << name;
        // Closes the popup underneath too, so that the list of active popups is empty and the
        // second pass starts from the same state as the first.
        Tap(below->okBtn->GetGameObject());
        Play(0.6);
        EXPECT_TRUE(BaseScreen::ActivePopups().empty()) << name;
    }
}

// A popup that does more on close overrides one hook; the close button and its wiring come from the base.
class CountingPopup : public ClosablePopup {
public:
    int closes = 0;

protected:
    // Counts and then hands over to the base, which does the actual hiding; an override that left
    // out the base call would keep the popup open.
    void OnCloseClick() override {
        ++closes;
        ClosablePopup::OnCloseClick();
    }
};

TEST_F(UIScreenRegistryTest, AClosablePopupBuiltFromTheLayoutHelpersClosesThroughItsOwnHook) {
    engine::GameObject* window = nullptr;
    // The helper returns the popup component and passes its window object back through the last
    // argument; the close button is then made inside that window.
    auto* popup = UILayout::Popup<CountingPopup>(parts.root->GetTransform(), "CountingPopup", {888, 680}, window);
    popup->closeBtn = UILayout::CloseButton(window);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << "a popup starts hidden";
    EXPECT_TRUE(popup->isPopup);
    EXPECT_EQ(popup->windowRt.Get(), UILayout::RT(window));
    popup->Show(nullptr);
    Play(1.0);
    Tap(popup->closeBtn->GetGameObject());
    Play(1.0);
    // Exactly 1 shows that the tap reached the override and that the button was wired once, even
    // though the button was assigned after the popup had been created.
    EXPECT_EQ(popup->closes, 1);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

// Building the canvas registers its need-load popup and preloader with the downloadable-scene loader.
TEST_F(UIScreenRegistryTest, TheCanvasRegistersTheViewsTheLoaderDrives) {
    // The cast turns the screen pointer into the same interface type as the loader's, so the two
    // addresses can be compared.
    EXPECT_EQ(brenlow::services::DLCLoader::NeedLoadPopup(),
              static_cast<brenlow::services::INeedLoadPopup*>(parts.Get<NeedLoadLevelScreen>()));
    EXPECT_EQ(brenlow::services::DLCLoader::ProgressView(),
              static_cast<brenlow::services::IDownloadProgressView*>(parts.Get<PreloaderScreen>()));
    engine::DestroyImmediate(parts.root);
    // Destroying the canvas must clear both registrations, otherwise the loader would hold
    // pointers to destroyed screens.
    EXPECT_EQ(brenlow::services::DLCLoader::NeedLoadPopup(), nullptr);
    EXPECT_EQ(brenlow::services::DLCLoader::ProgressView(), nullptr);
}

}  // namespace
