/*
 * Decides which SDL renderer a window ends up with and words the log line about it. ParseRequest
 * turns the setting's text into a request, Pick weighs that request against the driver name and
 * the OpenGL renderer text, and Describe explains the kind it is given. The functions keep no
 * state, and Describe tests the same conditions as Pick again to name the reason, so a new rule in
 * Pick needs its counterpart there.
 */
#include "engine/backends/sdl/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

RendererChoice::Request RendererChoice::ParseRequest(std::string_view value, bool* unknown) {
    if (unknown) *unknown = false;
    const std::string v = Lower(Trim(value));
    if (v.empty() || v == "auto") return Request::Auto;
    if (v == "software") return Request::Software;
    if (v == "accelerated") return Request::Accelerated;
    // A misspelt value falls back to Auto and is flagged so the caller can tell.
    if (unknown) *unknown = true;
    return Request::Auto;
}

bool RendererChoice::IsCpuRasteriser(std::string_view glRenderer) {
    // Mesa names its CPU rasterisers in GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
    // "Software Rasterizer" for swrast); Windows' fallback OpenGL is "GDI Generic".
    static constexpr std::array<std::string_view, 5> kNames = {"llvmpipe", "softpipe", "software rasterizer", "swrast",
                                                                "gdi generic"};
    const std::string r = Lower(glRenderer);
    return std::any_of(kNames.begin(), kNames.end(), [&r](std::string_view n) { return r.find(n) != std::string::npos; });
}

// Software comes first, even against an Accelerated request, when there is no accelerated driver.
// Auto alone looks at glRenderer, and an empty text matches no name, so Auto then keeps the
// accelerated renderer.
RendererChoice::Kind RendererChoice::Pick(Request request, std::string_view acceleratedDriver, std::string_view glRenderer) {
    if (request == Request::Software || acceleratedDriver.empty() || acceleratedDriver == "software") return Kind::Software;
    if (request == Request::Accelerated) return Kind::Accelerated;
    return IsCpuRasteriser(glRenderer) ? Kind::Software : Kind::Accelerated;
}

std::string RendererChoice::Describe(Request request, Kind kind, std::string_view acceleratedDriver, std::string_view glRenderer) {
    std::string line = "Window: renderer ";
    if (kind == Kind::Accelerated) {
        line += acceleratedDriver;
        if (!glRenderer.empty()) line += " (" + std::string(glRenderer) + ")";
        if (request == Request::Accelerated) line += ", as " + std::string(kEnvironmentVariable) + " asks";
        return line;
    }
    line += "software";
    if (request == Request::Software) {
        line += ", as " + std::string(kEnvironmentVariable) + " asks";
    } else if (acceleratedDriver.empty() || acceleratedDriver == "software") {
        line += ", no accelerated renderer could be created";
    } else {
        line += ", since the accelerated one (" + std::string(acceleratedDriver);
        if (!glRenderer.empty()) line += ", " + std::string(glRenderer);
        line += ") rasterises on the CPU";
    }
    return line;
}

}  // namespace engine
