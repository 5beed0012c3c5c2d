/*
 * Checks, as plain text in and out, how the window's renderer is chosen and how the choice is
 * logged. ParseRequest turns the environment's value into a Request, Pick weighs that against the
 * driver and its OpenGL renderer name, and Describe words the result. No window or renderer is
 * created, so machines with and without a GPU can be played through on any one of them. Both tests
 * are tables, and a new driver name or setting needs just a new row.
 */
#include "engine/backends/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using Request = RendererChoice::Request;
using Kind = RendererChoice::Kind;

// Case and surrounding white space do not matter, but the whole word must match: "soft" and
// "software2" are unknown. An unknown value falls back to Auto and raises the flag, while an empty
// one is Auto without it.
TEST(RendererChoiceTest, ReadsWhatTheEnvironmentAsksForAndFlagsAnythingElse) {
    struct Case {
        const char* value;
        Request request;
        bool unknown;
    };
    const Case cases[] = {
        {"", Request::Auto, false},
        {"auto", Request::Auto, false},
        {"software", Request::Software, false},
        {" Software\n", Request::Software, false},
        {"ACCELERATED", Request::Accelerated, false},
        {"opengl", Request::Auto, true},
        {"soft", Request::Auto, true},
        {"software2", Request::Auto, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so the check passes only if ParseRequest
        // writes it in both directions.
        bool unknown = !c.unknown;
        EXPECT_EQ(RendererChoice::ParseRequest(c.value, &unknown), c.request) << '"' << c.value << '"';
        EXPECT_EQ(unknown, c.unknown) << '"' << c.value << '"';
    }
}

// An explicit request for software wins over a working GPU, and one for acceleration keeps even a
// CPU rasteriser. Under Auto the OpenGL name decides. Without an accelerated renderer the result
// is software, whatever was asked for.
TEST(RendererChoiceTest, KeepsTheAcceleratedRendererOnlyWhenItIsAGpuOrWasAskedFor) {
    struct Case {
        Request request;
        const char* driver;  // the accelerated renderer SDL created, "" for none
        const char* gl;      // its GL_RENDERER
        Kind kind;
        const char* line;    // the log line
    };
    // Parts of names are no proof of a CPU rasteriser: "Mesa" occurs in both groups, and the
    // Radeon row contains "LLVM" yet is kept, while "llvmpipe" is not. A test for software drivers
    // has to look for longer, more specific names.
    const Case cases[] = {
        // No GPU: Mesa rasterises on the CPU, whatever its version says.
        {Request::Auto, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", Kind::Software,
         "Window: renderer software, since the accelerated one (opengl, llvmpipe (LLVM 15.0.6, 256 bits)) rasterises on the CPU"},
        {Request::Auto, "opengles2", "softpipe", Kind::Software,
         "Window: renderer software, since the accelerated one (opengles2, softpipe) rasterises on the CPU"},
        {Request::Auto, "opengl", "Mesa X11 Software Rasterizer", Kind::Software,
         "Window: renderer software, since the accelerated one (opengl, Mesa X11 Software Rasterizer) rasterises on the CPU"},
        {Request::Auto, "opengl", "GDI Generic", Kind::Software,
         "Window: renderer software, since the accelerated one (opengl, GDI Generic) rasterises on the CPU"},
        // A GPU, or a renderer that is no OpenGL one: kept.
        {Request::Auto, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Kind::Accelerated,
         "Window: renderer opengl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))"},
        {Request::Auto, "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", Kind::Accelerated,
         "Window: renderer opengl (AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6))"},
        {Request::Auto, "direct3d11", "", Kind::Accelerated, "Window: renderer direct3d11"},
        {Request::Auto, "opengl", "", Kind::Accelerated, "Window: renderer opengl"},
        // Nothing accelerated could be made (or SDL handed back its software renderer).
        {Request::Auto, "", "", Kind::Software, "Window: renderer software, no accelerated renderer could be created"},
        {Request::Auto, "software", "", Kind::Software, "Window: renderer software, no accelerated renderer could be created"},
        {Request::Accelerated, "", "", Kind::Software, "Window: renderer software, no accelerated renderer could be created"},
        // Asked for by name.
        {Request::Accelerated, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", Kind::Accelerated,
         "Window: renderer opengl (llvmpipe (LLVM 15.0.6, 256 bits)), as QUARROW_RENDERER asks"},
        {Request::Software, "", "", Kind::Software, "Window: renderer software, as QUARROW_RENDERER asks"},
        {Request::Software, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Kind::Software,
         "Window: renderer software, as QUARROW_RENDERER asks"},
    };
    for (const Case& c : cases) {
        // An empty gl under Auto counts as accelerated, because direct3d11 has no OpenGL name to
        // give and a missing name says nothing against the driver.
        const Kind kind = RendererChoice::Pick(c.request, c.driver, c.gl);
        EXPECT_EQ(kind, c.kind) << c.driver << " / " << c.gl;
        // Describe gets the kind that Pick returned, so the two are checked as a pair. The
        // brackets disappear when gl is empty, and a request for acceleration that could not be
        // met is logged as a failure to create one, not as something QUARROW_RENDERER asked for.
        EXPECT_EQ(RendererChoice::Describe(c.request, kind, c.driver, c.gl), c.line);
    }
}
