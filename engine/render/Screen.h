#pragma once

namespace engine {

/// The drawable area in pixels. Screen coordinates used by the game (pointer position, camera
/// conversions) have their origin at the bottom-left corner with y up; draw commands use top-left, y down.
class Screen {
public:
    /// Width in pixels.
    static int Width() { return sWidth; }
    /// Height in pixels.
    static int Height() { return sHeight; }
    /// Dots per inch (96 on the desktop unless told otherwise).
    static float Dpi() { return sDpi; }
    /// Sets the size (the backend calls this when the window or offscreen target changes).
    static void SetSize(int width, int height) {
        sWidth = width > 0 ? width : 1;
        sHeight = height > 0 ? height : 1;
    }
    /// Sets the dots per inch.
    static void SetDpi(float dpi) { sDpi = dpi; }

private:
    static inline int sWidth = 540;
    static inline int sHeight = 960;
    static inline float sDpi = 96;
};

}  // namespace engine
