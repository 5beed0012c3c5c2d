#pragma once

#include "engine/core/Behaviour.h"

namespace brenlow::ui {

/// Marks the full-screen object that swallows every touch while it is active (its transparent
/// image catches the pointer).
class ScreenBlocker : public engine::Behaviour {};

}  // namespace brenlow::ui
