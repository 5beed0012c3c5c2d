// The libFuzzer program of one target (QUARROW_FUZZ_TARGET names it).
#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace {

const quarrow::fuzz::FuzzTarget* gTarget = nullptr;

}  // namespace

// SDL_image 2.6.3 (Debian 12) loses 16 bytes inside IMG_LoadSizedSVG_RW on some malformed pictures; a
// plain C program reproduces it. Allocations made inside the SDL libraries are not taken for leaks of
// the game's code here (the game decodes a picture once and remembers a failure).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libSDL2_image-2.0.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gTarget = quarrow::fuzz::FindTarget(QUARROW_FUZZ_TARGET);
    if (!gTarget) {
        std::fprintf(stderr, "fuzz: no target named %s\n", QUARROW_FUZZ_TARGET);
        std::abort();
    }
    gTarget->Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return gTarget->Run(data, size); }
