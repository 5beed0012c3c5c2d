/*
 * Blocking is nothing but the object's active state: Build stretches a transparent image that
 * takes the pointer, and SetBlocking switches the whole object on or off.
 */
#include "ui/ScreenBlocker.h"

#include "engine/core/GameObject.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

ScreenBlocker* ScreenBlocker::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* blocker = UILayout::Stretch(canvas, object);
    blocker->SetActive(false);
    UILayout::Solid(blocker, {1, 1, 1, 0}, true);
    return blocker->AddComponent<ScreenBlocker>();
}

void ScreenBlocker::SetBlocking(bool block) { GetGameObject()->SetActive(block); }

}  // namespace brenlow::ui
