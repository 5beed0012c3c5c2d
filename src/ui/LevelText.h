#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class Text;
}

namespace brenlow::ui {

/// The level caption of the top panel; follows every level change.
class LevelText : public engine::Behaviour {
public:
    /// The localised caption for `level` ("key_ingame_level_panel" with the number as {0}).
    static std::string Caption(int level);

protected:
    void Awake() override;

private:
    void onLevelChanged(int level);

    engine::Ref<engine::Text> text;
    engine::EventConnection mLevelChanged;
};

}  // namespace brenlow::ui
