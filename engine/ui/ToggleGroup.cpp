/*
 * Finds a group's members by searching for toggles on each call, so no member list has to be kept
 * in step.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : FindObjectsOfType<Toggle>()) {
        if (t->group.Get() == this) out.push_back(t);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    for (Toggle* t : Toggles()) {
        // SetIsOn notifies the group only when turning on, so this does not recurse by itself.
        if (t != toggle && t->IsOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) return true;
    }
    return false;
}

}  // namespace engine
