/*
 * Puts the container component on a new named object stretched over the canvas and returns that
 * component.
 */
#include "ui/FakeAdsContainer.h"

#include "engine/core/GameObject.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

FakeAdsContainer* FakeAdsContainer::Build(engine::Transform* canvas, const std::string& object) {
    return UILayout::Stretch(canvas, object)->AddComponent<FakeAdsContainer>();
}

}  // namespace brenlow::ui
