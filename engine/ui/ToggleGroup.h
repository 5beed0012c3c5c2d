#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on; with `allowSwitchOff` false the one that is on stays on when clicked.
class ToggleGroup : public Behaviour {
public:
    /// True lets the player switch the last toggle off.
    bool allowSwitchOff = false;

    /// Every active toggle that names this group.
    std::vector<Toggle*> Toggles() const;
    /// Turns the group's other toggles off (called by a toggle turning on).
    void NotifyToggleOn(Toggle* toggle);
    /// True when any toggle of the group is on.
    bool AnyTogglesOn() const;
};

}  // namespace engine
