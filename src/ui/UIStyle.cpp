#include "ui/UIStyle.h"

#include <map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace brenlow::ui {

namespace {
engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color{1, 0, 1, 1}); }

// Keyed by the full path, so a change of the package folder never serves another package's picture;
// a failed load is not kept, so a later call with the file in place loads it.
struct Cache {
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
    std::map<std::string, std::shared_ptr<engine::Font>> fonts;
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
    if (!engine::Resources::IsSafePath(name)) {
        engine::Log::Error("[UIStyle] refused picture name '" + name + "': it must be relative, without '..'");
        return nullptr;
    }
    const std::string path = (engine::Resources::AssetsFolder() / "ui" / (name + ".svg")).string();
    auto& pictures = C().pictures;
    const std::string key = path + "#" + std::to_string(border.x) + "," + std::to_string(border.y) + "," +
                            std::to_string(border.z) + "," + std::to_string(border.w);
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    auto sprite = engine::Sprite::Load(path, 100, {0.5f, 0.5f}, border);
    if (sprite) pictures[key] = sprite;
    return sprite;
}

void UIStyle::ClearCache() {
    C().pictures.clear();
    C().fonts.clear();
}

}  // namespace brenlow::ui
