#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class Text;
}

namespace brenlow::ui {

class GlowText;

/// The level caption of the top panel; follows every level change, and glows when the level moves on
/// (with a GlowText beside it).
class LevelText : public engine::Behaviour {
public:
    /// The localised caption for `level` ("key_ingame_level_panel" with the number as {0}).
    static std::string Caption(int level);

protected:
    void Awake() override;

private:
    void onLevelChanged(int level);

    engine::Ref<engine::Text> text;
    engine::Ref<GlowText> mGlow;
    int mShownLevel = -1;
    engine::EventConnection mLevelChanged;
};

}  // namespace brenlow::ui
