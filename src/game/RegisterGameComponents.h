#pragma once

namespace brenlow::game {

/// Registers the start-up components (controller, wiring, scene shifter, service starter, the ad,
/// consent, scene-loader, play and daily-hint components) with their serialisable fields.
void RegisterGameComponents();

}  // namespace brenlow::game
