#include "ui/UIStyle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/io/Files.h"
#include "engine/resources/Resources.h"

namespace brenlow::ui {

namespace {
engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color{1, 0, 1, 1}); }

// Keyed by the full path, so a change of the package folder never serves another package's picture;
// a failed load is not kept, so a later call with the file in place loads it.
struct Cache {
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
    std::map<std::string, std::shared_ptr<engine::Font>> fonts;
    // Which picture of the look each cached sprite is, so a theme switch can find its other version.
    struct PictureName {
        std::string name;
        engine::Vector4 border;
    };
    std::unordered_map<std::uint64_t, PictureName> names;
    UIStyle::Theme theme = UIStyle::Theme::Light;
};
Cache& C() {
    static Cache cache;
    return cache;
}

// Tests and tools put the cache back between runs through the engine's one reset.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&UIStyle::ClearCache);

std::shared_ptr<engine::Font> LoadFont(const std::string& file) {
    const std::string path = (engine::Resources::AssetsFolder() / "fonts" / file).string();
    auto& fonts = C().fonts;
    if (auto it = fonts.find(path); it != fonts.end()) return it->second;
    auto font = engine::Font::Load(path);
    if (font) fonts[path] = font;
    return font;
}
}  // namespace

namespace {

// The colours that differ between the themes: light, dark.
struct Pair {
    const char* light;
    const char* dark;
};
constexpr Pair kBackground{"#FFF6E9", "#221E30"};
constexpr Pair kPanel{"#FFFFFF", "#2F2A42"};
constexpr Pair kInk{"#3B3355", "#EEEAF8"};
constexpr Pair kStroke{"#2B3A55", "#E8E4F4"};
constexpr Pair kDimmer{"#3B3355", "#0B0A10"};

engine::Color Of(const Pair& p) { return Hex(C().theme == UIStyle::Theme::Dark ? p.dark : p.light); }

bool SameRgb(engine::Color a, engine::Color b) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b);
}

// A light colour (every channel at least this) of a picture that is not the look's is darkened by its
// distance from the light ground, so the ground itself becomes the dark ground.
constexpr int kLightFloor = 0xD0;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The dark value of one #RRGGBB colour of such a picture (upper case).
std::string DarkHex(const int rgb[3]) {
    const std::pair<const char*, const char*> exact[] = {
        {kBackground.light, kBackground.dark}, {kInk.light, kInk.dark}, {kStroke.light, kStroke.dark}};
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    for (const auto& [light, dark] : exact)
        if (std::string_view(text) == light) return dark;
    if (std::min({rgb[0], rgb[1], rgb[2]}) < kLightFloor) return text;
    const engine::Color ground = Hex(kBackground.light), darkGround = Hex(kBackground.dark);
    const float from[3] = {ground.r, ground.g, ground.b}, to[3] = {darkGround.r, darkGround.g, darkGround.b};
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const float v = to[i] + (static_cast<float>(rgb[i]) / 255.0f - from[i]);
        out[i] = static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    std::snprintf(text, sizeof text, "#%02X%02X%02X", out[0], out[1], out[2]);
    return text;
}

}  // namespace

UIStyle::Theme UIStyle::CurrentTheme() { return C().theme; }
void UIStyle::SetTheme(Theme theme) { C().theme = theme; }

engine::Color UIStyle::Background() { return Of(kBackground); }
engine::Color UIStyle::Panel() { return Of(kPanel); }
engine::Color UIStyle::Primary() { return Hex("#5B7CFA"); }
engine::Color UIStyle::Accent() { return Hex("#FFB23F"); }
engine::Color UIStyle::Ink() { return Of(kInk); }
engine::Color UIStyle::Muted() { return Hex("#A59DB8"); }
engine::Color UIStyle::Error() { return Hex("#F26B6B"); }
engine::Color UIStyle::Dimmer() { return Of(kDimmer); }
engine::Color UIStyle::Stroke() { return Of(kStroke); }

engine::Color UIStyle::InTheme(engine::Color c, Theme from, Theme to, bool solidGround) {
    if (from == to) return c;
    for (const Pair* p : {&kBackground, solidGround ? &kDimmer : &kInk, &kStroke}) {
        const engine::Color was = Hex(from == Theme::Dark ? p->dark : p->light);
        if (!SameRgb(c, was)) continue;
        return Hex(to == Theme::Dark ? p->dark : p->light).WithAlpha(c.a);
    }
    return c;
}

std::string UIStyle::DarkSvg(const std::string& svg) {
    std::string out;
    out.reserve(svg.size());
    for (std::size_t i = 0; i < svg.size(); ++i) {
        int rgb[3];
        bool colour = svg[i] == '#' && i + 7 <= svg.size();
        for (int k = 0; colour && k < 3; ++k) {
            const int hi = HexDigit(svg[i + 1 + 2 * k]), lo = HexDigit(svg[i + 2 + 2 * k]);
            colour = hi >= 0 && lo >= 0;
            rgb[k] = hi * 16 + lo;
        }
        // Exactly six digits: not a longer run, nor an id reference such as "#a1".
        if (colour && i + 7 < svg.size() && HexDigit(svg[i + 7]) >= 0) colour = false;
        if (!colour) {
            out += svg[i];
            continue;
        }
        out += DarkHex(rgb);
        i += 6;
    }
    return out;
}

bool UIStyle::PictureOf(const engine::Sprite* sprite, std::string& name, engine::Vector4& border) {
    if (!sprite) return false;
    const auto it = C().names.find(sprite->Id());
    if (it == C().names.end()) return false;
    name = it->second.name;
    border = it->second.border;
    return true;
}

std::shared_ptr<engine::Font> UIStyle::HeadingFont() { return LoadFont("Comfortaa-Bold.ttf"); }
std::shared_ptr<engine::Font> UIStyle::BodyFont() { return LoadFont("DejaVuSans.ttf"); }
std::shared_ptr<engine::Font> UIStyle::BoldFont() { return LoadFont("DejaVuSans-Bold.ttf"); }

std::shared_ptr<engine::Sprite> UIStyle::Picture(const std::string& name) { return SlicedPicture(name, {0, 0, 0, 0}); }

std::shared_ptr<engine::Sprite> UIStyle::SlicedPicture(const std::string& name, engine::Vector4 border) {
    if (!engine::Resources::IsSafePath(name)) {
        engine::Log::Error("[UIStyle] refused picture name '" + name + "': it must be relative, without '..'");
        return nullptr;
    }
    const auto folder = engine::Resources::AssetsFolder() / "ui";
    std::string path = (folder / (name + ".svg")).string();
    if (C().theme == Theme::Dark) {
        // The dark version where the look has one.
        const std::string dark = (folder / "dark" / (name + ".svg")).string();
        if (engine::Files::IsFile(dark)) path = dark;
    }
    auto& pictures = C().pictures;
    const std::string key = path + "#" + std::to_string(border.x) + "," + std::to_string(border.y) + "," +
                            std::to_string(border.z) + "," + std::to_string(border.w);
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    auto sprite = engine::Sprite::Load(path, 100, {0.5f, 0.5f}, border);
    if (sprite) {
        pictures[key] = sprite;
        C().names[sprite->Id()] = {name, border};
    }
    return sprite;
}

void UIStyle::ClearCache() {
    C().pictures.clear();
    C().fonts.clear();
    C().names.clear();
    C().theme = Theme::Light;
}

}  // namespace brenlow::ui
