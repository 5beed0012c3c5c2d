#include "ui/ThemeSkin.h"

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DrawLineMouseDrag.h"
#include "ui/GamePrestartScreen.h"

namespace brenlow::ui {

namespace {

using Theme = UIStyle::Theme;

// A light picture and its dark copy: the copy is alive while something shows it, and holds the
// picture it was made from so the light theme can have it back.
struct Copies {
    // light sprite id → its dark copy
    std::unordered_map<std::uint64_t, std::weak_ptr<engine::Sprite>> dark;
    // dark copy id → the light sprite (kept while the copy lives) and the copy itself
    struct Origin {
        std::shared_ptr<engine::Sprite> light;
        std::weak_ptr<engine::Sprite> copy;
    };
    std::unordered_map<std::uint64_t, Origin> light;

    void Prune() {
        for (auto it = light.begin(); it != light.end();) {
            if (it->second.copy.expired()) {
                dark.erase(it->second.light->Id());
                it = light.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Copies& K() {
    static Copies copies;
    return copies;
}

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&ThemeSkin::Clear);

// The look's picture for `to`, or another picture's version for `to`.
std::shared_ptr<engine::Sprite> Dressed(const std::shared_ptr<engine::Sprite>& sprite, Theme to) {
    if (!sprite) return sprite;
    std::string name;
    engine::Vector4 border;
    if (UIStyle::PictureOf(sprite.get(), name, border)) {
        std::shared_ptr<engine::Sprite> themed = UIStyle::SlicedPicture(name, border);
        return themed ? themed : sprite;
    }
    return ThemeSkin::Picture(sprite, to);
}

void DressObject(engine::GameObject* go, Theme from, Theme to) {
    for (const auto& component : go->Components()) {
        engine::Component* c = component.get();
        if (auto* text = dynamic_cast<engine::Text*>(c)) {
            text->color = UIStyle::InTheme(text->color, from, to);
        } else if (auto* image = dynamic_cast<engine::Image*>(c)) {
            if (image->sprite) {
                image->sprite = Dressed(image->sprite, to);
            } else {
                // A solid ground: the screen's ground, or a dimmer (in ink while light).
                image->color = UIStyle::InTheme(image->color, from, to, true);
            }
        } else if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
            sr->sprite = Dressed(sr->sprite, to);
        } else if (auto* camera = dynamic_cast<engine::Camera*>(c)) {
            camera->backgroundColor = UIStyle::InTheme(camera->backgroundColor, from, to);
        } else if (auto* line = dynamic_cast<engine::LineRenderer*>(c)) {
            line->startColor = UIStyle::InTheme(line->startColor, from, to);
            line->endColor = UIStyle::InTheme(line->endColor, from, to);
        } else if (auto* drag = dynamic_cast<game::DrawLineMouseDrag*>(c)) {
            drag->m_LineColor = UIStyle::InTheme(drag->m_LineColor, from, to);
        } else if (auto* prestart = dynamic_cast<GamePrestartScreen*>(c)) {
            prestart->BackColor = UIStyle::InTheme(prestart->BackColor, from, to, true);
        }
    }
}

void DressTree(engine::Transform* t, Theme from, Theme to) {
    DressObject(t->GetGameObject(), from, to);
    for (int i = 0; i < t->ChildCount(); ++i) DressTree(t->GetChild(i), from, to);
}

}  // namespace

void ThemeSkin::Switch(Theme to) {
    const Theme from = UIStyle::CurrentTheme();
    UIStyle::SetTheme(to);
    DressAll(from, to);
}

void ThemeSkin::DressAll(Theme from, Theme to) {
    for (engine::Scene* scene : {engine::SceneManager::ActiveScene(), engine::SceneManager::DontDestroyOnLoadScene()}) {
        if (!scene) continue;
        // Copied: dressing never adds or removes objects, but the list is the scene's own.
        const std::vector<engine::GameObject*> roots = scene->Roots();
        for (engine::GameObject* root : roots) Apply(root->GetTransform(), from, to);
    }
}

void ThemeSkin::Apply(engine::Transform* root, Theme from, Theme to) {
    // Light to light changes nothing: the look is built light.
    if (!root || (from == Theme::Light && to == Theme::Light)) return;
    DressTree(root, from, to);
    K().Prune();
}

std::shared_ptr<engine::Sprite> ThemeSkin::Picture(const std::shared_ptr<engine::Sprite>& sprite, Theme to) {
    if (!sprite || sprite->GetFormat() != engine::Sprite::Format::Svg) return sprite;
    Copies& k = K();
    if (const auto origin = k.light.find(sprite->Id()); origin != k.light.end())
        return to == Theme::Light ? origin->second.light : sprite;  // already a dark copy
    if (to == Theme::Light) return sprite;
    if (const auto made = k.dark.find(sprite->Id()); made != k.dark.end())
        if (std::shared_ptr<engine::Sprite> copy = made->second.lock()) return copy;
    std::shared_ptr<engine::Sprite> copy = engine::Sprite::FromSvg(UIStyle::DarkSvg(sprite->Data()), sprite->PixelsPerUnit(),
                                                                   sprite->Pivot(), sprite->Border());
    if (!copy) return sprite;
    copy->SetName(sprite->Name() + " (dark)");
    k.dark[sprite->Id()] = copy;
    k.light[copy->Id()] = {sprite, copy};
    return copy;
}

std::size_t ThemeSkin::CopiesAlive() {
    K().Prune();
    return K().light.size();
}

void ThemeSkin::Clear() {
    K().dark.clear();
    K().light.clear();
}

}  // namespace brenlow::ui
