#pragma once

#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"

namespace brenlow::ui {

/// Keeps the look in the theme the player chose (GlobalGameData::DarkTheme): once everything of its
/// scene is built it dresses it for that theme, and a change of the switch re-dresses every loaded
/// object at once (ThemeSkin::Switch). The main canvas and the start-up screen have one.
class ThemeFollower : public engine::Behaviour {
protected:
    void Awake() override;
    void Start() override;

private:
    void follow();

    engine::EventConnection mSettingsChanged;
};

}  // namespace brenlow::ui
