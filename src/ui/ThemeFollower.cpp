#include "ui/ThemeFollower.h"

#include "game/state/GlobalGameData.h"
#include "ui/ThemeSkin.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

using game::GlobalGameData;

void ThemeFollower::Awake() {
    // Ends with the canvas: a switch set after it is gone dresses nothing.
    mSettingsChanged = GlobalGameData::OnSettingsChangedEvent.Connect(this, &ThemeFollower::follow);
}

// After every Awake of the scene's build, so the objects built beside the canvas are there too. What
// was drawn for the light ground (a level's pictures, markers made in code, anything built before the
// theme was set) is dressed; what was built for the dark theme already stays as it is.
void ThemeFollower::Start() {
    if (!GlobalGameData::DarkTheme()) {
        follow();
        return;
    }
    UIStyle::SetTheme(UIStyle::Theme::Dark);
    ThemeSkin::DressAll(UIStyle::Theme::Light, UIStyle::Theme::Dark);
}

void ThemeFollower::follow() {
    const UIStyle::Theme wanted = GlobalGameData::DarkTheme() ? UIStyle::Theme::Dark : UIStyle::Theme::Light;
    if (wanted != UIStyle::CurrentTheme()) ThemeSkin::Switch(wanted);
}

}  // namespace brenlow::ui
