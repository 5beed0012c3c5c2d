// An SVG picture: its size read as a sprite's is, then rasterised small as drawing it would.
#include <algorithm>

#include "FuzzTarget.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzSvgPicture(const std::uint8_t* data, std::size_t size) {
    const std::string text(Text(data, size));
    int width = 0, height = 0;
    if (!engine::Sprite::ParseSvgSize(text, width, height)) return 0;
    Require(width > 0 && height > 0, "a picture's size is positive");
    const auto sprite = engine::Sprite::FromSvg(text);
    Require(sprite != nullptr, "a picture with a size makes a sprite");
    (void)engine::SdlRenderer::CanRasterise(*sprite, std::min(width, 64), std::min(height, 64));
    return 0;
}

}  // namespace quarrow::fuzz
