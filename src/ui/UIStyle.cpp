#include "ui/UIStyle.h"

#include <map>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace brenlow::ui {

namespace {
engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color{1, 0, 1, 1}); }

struct Cache {
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
    std::map<std::string, std::shared_ptr<engine::Font>> fonts;
};
Cache& C() {
    static Cache cache;
    return cache;
}

std::shared_ptr<engine::Font> LoadFont(const std::string& file) {
    auto& fonts = C().fonts;
    if (auto it = fonts.find(file); it != fonts.end()) return it->second;
    auto font = engine::Font::Load((engine::Resources::AssetsFolder() / "fonts" / file).string());
    fonts[file] = font;
    return font;
}
}  // namespace

engine::Color UIStyle::Background() { return Hex("#FFF6E9"); }
engine::Color UIStyle::Panel() { return Hex("#FFFFFF"); }
engine::Color UIStyle::Primary() { return Hex("#5B7CFA"); }
engine::Color UIStyle::Accent() { return Hex("#FFB23F"); }
engine::Color UIStyle::Ink() { return Hex("#3B3355"); }
engine::Color UIStyle::Muted() { return Hex("#A59DB8"); }
engine::Color UIStyle::Error() { return Hex("#F26B6B"); }
engine::Color UIStyle::Dimmer() { return Hex("#3B3355"); }

std::shared_ptr<engine::Font> UIStyle::HeadingFont() { return LoadFont("Comfortaa-Bold.ttf"); }
std::shared_ptr<engine::Font> UIStyle::BodyFont() { return LoadFont("DejaVuSans.ttf"); }
std::shared_ptr<engine::Font> UIStyle::BoldFont() { return LoadFont("DejaVuSans-Bold.ttf"); }

std::shared_ptr<engine::Sprite> UIStyle::Picture(const std::string& name) { return SlicedPicture(name, {0, 0, 0, 0}); }

std::shared_ptr<engine::Sprite> UIStyle::SlicedPicture(const std::string& name, engine::Vector4 border) {
    auto& pictures = C().pictures;
    const std::string key = name + "#" + std::to_string(border.x) + "," + std::to_string(border.y) + "," +
                            std::to_string(border.z) + "," + std::to_string(border.w);
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite;
    if (engine::Resources::IsSafePath(name)) {
        sprite = engine::Sprite::Load((engine::Resources::AssetsFolder() / "ui" / (name + ".svg")).string(), 100,
                                      {0.5f, 0.5f}, border);
    }
    pictures[key] = sprite;
    return sprite;
}

void UIStyle::ClearCache() {
    C().pictures.clear();
    C().fonts.clear();
}

}  // namespace brenlow::ui
