#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Which SDL renderer the window draws with. An accelerated renderer whose OpenGL implementation
/// rasterises on the CPU (a machine without a GPU: Mesa's llvmpipe, softpipe, swrast) composites the
/// whole window on every core for each presented frame, many times the cost of SDL's own software
/// renderer, which draws only what changed and hands the window its pixels as they are. The window
/// then uses the software renderer; the headless backend draws with the same one, so the pixels match.
class RendererChoice {
public:
    /// What was asked for: decide by the machine, or one renderer whatever the machine.
    enum class Request { Auto, Software, Accelerated };
    /// The renderer the window ends up with.
    enum class Kind { Software, Accelerated };

    /// The name of the environment variable that forces a renderer: `software`, `accelerated` or `auto`.
    static constexpr const char* kEnvironmentVariable = "QUARROW_RENDERER";

    /// Reads the value of `QUARROW_RENDERER`: empty or `auto` is Auto, `software`, `accelerated`
    /// (any letter case); anything else is Auto and sets `unknown`.
    static Request ParseRequest(std::string_view value, bool* unknown = nullptr);
    /// True when `glRenderer` (OpenGL's GL_RENDERER text) names an implementation that rasterises on
    /// the CPU.
    static bool IsCpuRasteriser(std::string_view glRenderer);
    /// The renderer to keep, given the request, the name of the accelerated renderer SDL created
    /// (empty when it created none) and that renderer's GL_RENDERER text (empty when not known).
    static Kind Pick(Request request, std::string_view acceleratedDriver, std::string_view glRenderer);
    /// The one log line saying which renderer draws the window and why.
    static std::string Describe(Request request, Kind kind, std::string_view acceleratedDriver, std::string_view glRenderer);
};

}  // namespace engine
