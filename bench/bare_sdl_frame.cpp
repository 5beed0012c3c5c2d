// A bare SDL program: starts SDL with a software renderer on an offscreen surface (as the engine's headless
// backend does), prepares the frame a description file gives (bench/support/BareReplay.h), draws it once and
// prints the nanoseconds since the CLOCK_MONOTONIC time on its command line. render_bench
// --first-frame-figure runs it beside the game's own first frame.
//
//   bare_sdl_frame DESCRIPTION SPAWNED_AT_NS
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/BareReplay.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_sdl_frame DESCRIPTION SPAWNED_AT_NS\n");
        return 2;
    }
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<bench::BareOp> ops;
    std::string error;
    bench::BareReplay replay;
    if (!bench::ReadOps(text.str(), ops) || !replay.Prepare(renderer, std::move(ops), error)) {
        std::fprintf(stderr, "bare_sdl_frame: %s\n", error.empty() ? "unreadable description" : error.c_str());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    replay.Frame();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long now = static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
    std::printf("%lld\n", now - std::atoll(argv[2]));
    std::fflush(stdout);
    std::_Exit(0);
}
