/*
 * Checks how the dark look is derived from the light one, first on SVG text alone, then on a built
 * canvas and on level objects placed later. A theme change goes through
 * GlobalGameData::SetDarkTheme, which recolours what is already built, while objects created
 * afterwards are dressed by calling ThemeSkin::Apply on their root. Sprites are compared by
 * pointer, which tells a recoloured copy from the original and shows that switching back restores
 * the very same sprite. ThemeSkin::CopiesAlive lets the tests see that copies are shared and
 * released.
 */
#include "ui/ThemeSkin.h"

#include <filesystem>
#include <string>

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "ui/UILayout.h"
#include "ui/UIScreenBuilder.h"
#include "ui/UIStyle.h"

namespace {

using brenlow::game::GlobalGameData;
using namespace brenlow::ui;
using Theme = UIStyle::Theme;

constexpr const char* kLevelPicture = "content/levels/lvl_001_ball/pictures/lvl_001_ball";

// Keeps the # and six digits and drops the alpha, so a check that cares about opacity has to
// compare `a` separately.
std::string Hex(engine::Color c) { return c.ToHex().substr(0, 7); }

// `parts` starts empty because the SVG test needs no canvas. The two helpers read it, so a test
// must call BuildMainCanvas before using them.
class ThemeSkinTest : public quarrow::test::ScreensFixture {
protected:
    engine::Image* TopPanelImage() const { return parts.topPanel->GetGameObject()->GetComponent<engine::Image>(); }
    engine::Text* Caption() const {
        engine::Transform* t = parts.topPanel->GetTransform()->Find("LevelCaption");
        return t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    }

    UIScreenBuilder::MainCanvasParts parts;
};

// Level pictures and markers drawn in code: the look's ground and inks take their dark values, other
// light colours are darkened by their distance from the light ground, strong colours and everything
// that is not a six-digit colour stay.
TEST_F(ThemeSkinTest, APictureThatIsNotTheLooksIsRecolouredForTheDarkGround) {
    // Derived through InTheme rather than typed in, so the SVG conversion is held to the same rule
    // as the interface colours. The literal check after the loop then pins the actual value.
    const std::string darkGround = Hex(UIStyle::InTheme(engine::Color::FromHex("#FFF6E9").value(), Theme::Light, Theme::Dark));
    struct Case {
        const char* light;
        std::string dark;
    };
    // The last three rows are near misses that must come back untouched: a url reference with a
    // three-digit colour, an eight-digit colour and a five-digit one. The row with url(#a) uses
    // the x delimiter because its text contains a bracket followed by a quote, which would end a
    // plain raw string early.
    const Case cases[] = {
        {R"(fill="#FFF6E9")", R"(fill=")" + darkGround + R"(")"},
        {R"(stroke="#3B3355")", R"(stroke="#EEEAF8")"},
        {R"(stroke="#2b3a55")", R"(stroke="#E8E4F4")"},
        {R"(fill="#FFFFFF")", R"(fill="#222746")"},   // the ground's distance from white kept
        {R"(stop-color="#FBEAF1")", R"(stop-color="#1E1238")"},
        {R"(stroke="#C98F78")", R"(stroke="#C98F78")"},  // an outline keeps its colour
        {R"(fill="#FFD23F")", R"(fill="#FFD23F")"},
        {R"x(fill="url(#a)" href="#abc")x", R"x(fill="url(#a)" href="#abc")x"},
        {R"(fill="#FFF6E9AA")", R"(fill="#FFF6E9AA")"},
        {"#FFF6E", "#FFF6E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        EXPECT_EQ(UIStyle::DarkSvg(c.light), c.dark);
    }
    EXPECT_EQ(darkGround, "#221E30");
    UIStyle::SetTheme(Theme::Dark);
    EXPECT_EQ(Hex(UIStyle::Background()), darkGround) << "the screen's ground and the pictures' meet";
}

// The switch dresses what is built at once, and switching back gives every picture and colour back.
TEST_F(ThemeSkinTest, TheSwitchDressesTheBuiltScreensAtOnceAndBackAgain) {
    parts = UIScreenBuilder::BuildMainCanvas();
    engine::Image* level = UIScreenBuilder::BuildPictureStandIn(parts, (std::filesystem::path(QUARROW_SOURCE_DIR) / kLevelPicture).string());
    Frame();
    ASSERT_NE(Caption(), nullptr);
    ASSERT_NE(TopPanelImage(), nullptr);
    // Holding the light sprites keeps them alive through the switch, so the pointer checks after
    // switching back compare against the same objects and not a new one at a reused address.
    const std::shared_ptr<engine::Sprite> panelLight = TopPanelImage()->sprite, levelLight = level->sprite;
    const engine::Color captionLight = Caption()->color;
    EXPECT_EQ(Hex(captionLight), "#3B3355");
    EXPECT_EQ(UIStyle::CurrentTheme(), Theme::Light);

    // No frame is run between this call and the checks, so the recolouring has to be finished when
    // it returns.
    GlobalGameData::SetDarkTheme(true);
    EXPECT_EQ(UIStyle::CurrentTheme(), Theme::Dark);
    EXPECT_EQ(Hex(Caption()->color), "#EEEAF8");
    EXPECT_EQ(Caption()->color.a, captionLight.a);
    ASSERT_NE(TopPanelImage()->sprite, panelLight);
    EXPECT_NE(TopPanelImage()->sprite->Data().find("#2F2A42"), std::string::npos) << "the dark panel";
    // The border must carry over to the copy, or the panel would stretch differently in the dark.
    EXPECT_EQ(TopPanelImage()->sprite->Border(), panelLight->Border());
    ASSERT_NE(level->sprite, levelLight);
    EXPECT_NE(level->sprite->Data().find("#221E30"), std::string::npos) << "the level's ground meets the dark ground";
    EXPECT_EQ(level->sprite->Data().find("#FFF6E9"), std::string::npos);
    // Dressing again for the theme it has changes nothing.
    {
        // The block limits the life of `levelDark`. Held to the end of the test, this extra
        // reference would keep the dark copy alive and spoil the final count of zero.
        const std::shared_ptr<engine::Sprite> levelDark = level->sprite;
        ThemeSkin::Apply(parts.root->GetTransform(), Theme::Light, Theme::Dark);
        EXPECT_EQ(level->sprite, levelDark);
        EXPECT_EQ(Hex(Caption()->color), "#EEEAF8");
    }

    GlobalGameData::SetDarkTheme(false);
    EXPECT_EQ(UIStyle::CurrentTheme(), Theme::Light);
    EXPECT_EQ(TopPanelImage()->sprite, panelLight);
    EXPECT_EQ(level->sprite, levelLight);
    EXPECT_EQ(Hex(Caption()->color), "#3B3355");
    EXPECT_EQ(ThemeSkin::CopiesAlive(), 0u) << "a dark copy nothing shows is let go";
}

// A canvas built while the stored switch says dark is dark from its first frame; a level's pictures
// placed later are dressed with one copy per picture, however many objects show it.
TEST_F(ThemeSkinTest, AStoredDarkSwitchDressesTheCanvasOnItsFirstFrameAndLevelsPlacedLater) {
    // The switch is set before the canvas exists, so no change event can dress it later; the
    // canvas has to pick up the stored value itself within the one frame run below.
    GlobalGameData::SetDarkTheme(true);
    parts = UIScreenBuilder::BuildMainCanvas();
    Frame();
    EXPECT_EQ(UIStyle::CurrentTheme(), Theme::Dark);
    EXPECT_EQ(Hex(Caption()->color), "#EEEAF8");

    const std::shared_ptr<engine::Sprite> picture =
        engine::Sprite::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#FFF6E9"/></svg>)");
    ASSERT_TRUE(picture);
    // The dark canvas already holds copies of its own, so the test measures growth from here and
    // not an absolute count.
    const std::size_t copiesBefore = ThemeSkin::CopiesAlive();
    // This root lies outside the canvas and shows its picture through SpriteRenderer rather than
    // Image, so it covers the other kind of component that Apply must handle.
    engine::GameObject* levelRoot = engine::GameObject::Create("Level");
    for (const char* name : {"A", "B"})
        engine::GameObject::Create(name, levelRoot->GetTransform())->AddComponent<engine::SpriteRenderer>()->sprite = picture;
    ThemeSkin::Apply(levelRoot->GetTransform(), Theme::Light, UIStyle::CurrentTheme());
    auto* a = levelRoot->GetTransform()->Find("A")->GetGameObject()->GetComponent<engine::SpriteRenderer>();
    auto* b = levelRoot->GetTransform()->Find("B")->GetGameObject()->GetComponent<engine::SpriteRenderer>();
    EXPECT_NE(a->sprite, picture);
    // Two objects sharing one light sprite must also share one dark copy, hence growth of exactly
    // 1 and not 2.
    EXPECT_EQ(a->sprite, b->sprite);
    EXPECT_NE(a->sprite->Data().find("#221E30"), std::string::npos);
    EXPECT_EQ(ThemeSkin::CopiesAlive(), copiesBefore + 1);
}

}  // namespace
