/*
 * Checks the SVG figure builder on three levels: the strings it writes, the mapping from data to
 * canvas in a panel, and the pixels of a PNG made from a figure. The raster test writes its image
 * into the build folder, loads it back through SDL_image and samples colours, so it needs a usable
 * font folder on the machine.
 */
#include "tools/charts/Figure.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "tools/charts/FigureRaster.h"
#include "tools/charts/Panel.h"

namespace {

using quarrow::charts::Figure;
using quarrow::charts::FigureRaster;
using quarrow::charts::Panel;

TEST(FigureTest, NumbersAndTextAreWrittenSafely) {
    // One decimal by default, with trailing zeros dropped: 3.0 gives "3", and -0.04 rounds to "0"
    // without a minus sign.
    const std::pair<double, const char*> nums[] = {{12, "12"}, {0.5, "0.5"}, {-0.04, "0"}, {1.26, "1.3"}, {3.0, "3"}};
    for (const auto& [v, text] : nums) EXPECT_EQ(Figure::Num(v), text) << v;
    EXPECT_EQ(Figure::Num(1.25, 2), "1.25");
    EXPECT_EQ(Figure::Escape("<b>\"Tom & Jerry's\"</b>"), "&lt;b&gt;&quot;Tom &amp; Jerry&#39;s&quot;&lt;/b&gt;");
    Figure f(200, 100);
    f.Text(10, 20, "a < b", 12, "#000000");
    const std::string svg = f.Svg();
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find(">a &lt; b</text>"), std::string::npos) << svg;
    EXPECT_EQ(f.Svg(false).find("<text"), std::string::npos) << "the rasteriser's copy has no text";
}

// Data map onto the plot: x from left to right, y upwards, and values beyond the range stay on the frame.
TEST(FigureTest, APanelMapsDataOntoItsRectangle) {
    Figure f(400, 300);
    // Left 50, top 20, width 300, height 200, then the x and y ranges. The bottom edge is 20 + 200
    // = 220, which is where y = 0 lands.
    Panel p(f, 50, 20, 300, 200, 0, 10, 0, 100);
    EXPECT_DOUBLE_EQ(p.X(0), 50);
    EXPECT_DOUBLE_EQ(p.X(10), 350);
    EXPECT_DOUBLE_EQ(p.Y(0), 220);
    EXPECT_DOUBLE_EQ(p.Y(100), 20);
    EXPECT_DOUBLE_EQ(p.Y(250), 20);
    EXPECT_DOUBLE_EQ(p.Y(-5), 220);
}

// The PNG holds the shapes in their colours and the labels in ink.
TEST(FigureTest, TheRasterDrawsShapesAndLabels) {
    Figure f(240, 120, "#FFFFFF");
    f.Rect(10, 10, 60, 60, "#F26B6B");
    f.Text(100, 60, "Level 7", 20, "#000000", Figure::Anchor::Start, true);
    f.Text(200, 110, "up", 14, "#000000", Figure::Anchor::Start, false, 90);
    const std::string fonts = FigureRaster::DefaultFontFolder();
    ASSERT_FALSE(fonts.empty());
    const std::string path = (std::filesystem::path(QUARROW_BINARY_DIR) / "figure-test.png").string();
    std::string error;
    ASSERT_TRUE(FigureRaster::WritePng(f, path, fonts, error)) << error;
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    // The loaded format depends on the file; RGBA32 fixes the byte order, so byte 0 of a pixel is
    // red.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 240);
    EXPECT_EQ(s->h, 120);
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond 4 * w.
    auto at = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    EXPECT_EQ(at(40, 40)[0], 0xF2);
    EXPECT_EQ(at(40, 40)[1], 0x6B);
    int ink = 0;
    for (int y = 35; y < 65; ++y) {
        for (int x = 100; x < 190; ++x) ink += at(x, y)[0] < 100 ? 1 : 0;
    }
    EXPECT_GT(ink, 50) << "the label is set";
    int turned = 0;
    // Turned by 90 degrees, the text runs upwards from (200, 110), so its ink lies left of x = 200
    // and above y = 110.
    for (int y = 80; y < 112; ++y) {
        for (int x = 180; x < 202; ++x) turned += at(x, y)[0] < 100 ? 1 : 0;
    }
    EXPECT_GT(turned, 10) << "the upright label is set above its point";
    SDL_FreeSurface(s);
    EXPECT_FALSE(FigureRaster::WritePng(f, path, "/no/fonts/here", error));
    EXPECT_NE(error.find("font"), std::string::npos) << error;
}

}  // namespace
