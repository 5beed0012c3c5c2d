/*
 * Sets the scaler's match again on every Update, so a resized window or changed reference is
 * picked up without any event.
 */
#include "ui/CanvasAspectMatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace brenlow::ui {

float CanvasAspectMatch::MatchFor(float width, float height, float refWidth, float refHeight) {
    if (width <= 0 || height <= 0 || refWidth <= 0 || refHeight <= 0) return 0;
    // Against 1080 × 1920 (1.78), a 1080 × 2400 window gives 2.22 and match 0; a 1536 × 2048 one
    // gives 1.33 and match 1.
    return height / width < refHeight / refWidth ? 1.0f : 0.0f;
}

void CanvasAspectMatch::apply() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->matchWidthOrHeight = MatchFor(float(engine::Screen::Width()), float(engine::Screen::Height()),
                                          scaler->referenceResolution.x, scaler->referenceResolution.y);
}

}  // namespace brenlow::ui
