#pragma once

#include <cstdint>

#include "engine/render/DrawCommand.h"

namespace engine {

class Camera;
class Renderer;

/// Builds each frame's draw list and hands it to the backend's renderer, in the Render phase:
/// cameras by depth; for each camera its world renderers (layer in its culling mask) by sorting
/// order, clipped to its viewport, then the canvases it renders; overlay canvases last. A frame whose
/// list draws the same as the one on the screen is not drawn at all, and one that differs has only its
/// changes drawn (FrameDrawn tells the window whether there is anything to present).
class RenderPipeline {
public:
    /// Appends the draw commands of the canvases a camera renders (camera null: overlay canvases).
    using CanvasCollector = void (*)(const Camera* camera, DrawList& out);

    /// Registers the Render-phase hook (again: no effect).
    static void Install();
    /// Removes the hook.
    static void Uninstall();
    /// Sets (or clears with null) the canvas collector the UI module provides.
    static void SetCanvasCollector(CanvasCollector collector);
    /// Sets the renderer frames are drawn with (null: frames are built but not drawn).
    static void SetRenderer(Renderer* renderer);
    /// The renderer set, or null.
    static Renderer* GetRenderer();
    /// When false, the Render phase skips building and drawing (fast headless runs); when true, every
    /// frame is built and what changed on the screen is drawn, as in the window.
    static void SetRenderEveryFrame(bool enabled);
    /// True when the Render phase draws.
    static bool RendersEveryFrame();

    /// Builds the current frame's draw list (also outside a frame, e.g. for screenshots).
    static const DrawList& Build();
    /// Builds and, with a renderer set, draws the whole frame (screenshots, benchmarks).
    static void RenderNow();
    /// Builds the frame and draws what changed since the picture on the target; what the Render phase does.
    static void RenderChanges();
    /// True when the last RenderNow or RenderChanges drew anything.
    static bool FrameDrawn();
    /// Forgets what the target shows, so the next frame is drawn whole (a lost window picture, a resize).
    static void Invalidate();
    /// The list built last.
    static const DrawList& LastDrawList();
    /// Frames drawn so far (whole or in part).
    static std::int64_t FramesRendered();
    /// Frames the Render phase built and found the same as the screen, so drew nothing.
    static std::int64_t FramesUnchanged();
    /// True when a command would be invisible (alpha 0 everywhere) and is left out.
    static bool IsInvisible(const DrawCommand& command);
};

}  // namespace engine
