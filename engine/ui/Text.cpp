#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::shared_ptr<Font>& DefaultFontSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

}  // namespace

void Text::SetDefaultFont(std::shared_ptr<Font> defaultFont) { DefaultFontSlot() = std::move(defaultFont); }

const std::shared_ptr<Font>& Text::DefaultFont() { return DefaultFontSlot(); }

float Text::RectScale(const UIDrawContext& ctx) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || !(ctx.scale > 0)) return 1;
    // How much bigger or smaller the rectangle is drawn than the canvas alone makes it: the scales of
    // the objects between the canvas and the text (a popup's window popping in).
    const Rect local = rt->GetRect();
    const Rect drawn = rt->GetWorldRect();
    float k = 1;
    if (std::fabs(local.width) > 0) {
        k = drawn.width / (std::fabs(local.width) * ctx.scale);
    } else if (std::fabs(local.height) > 0) {
        k = drawn.height / (std::fabs(local.height) * ctx.scale);
    }
    if (!std::isfinite(k)) return 0;
    // Scales within a hair of 1 are 1, so a resting text keeps its whole-pixel drawing.
    return std::fabs(k - 1) < 1e-4f ? 1 : k;
}

void Text::BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const {
    if (text.empty() || fontSize <= 0) return;
    const float k = RectScale(ctx);
    // A rectangle scaled to (almost) nothing shows nothing of its text.
    if (!(k > 1e-3f)) return;
    DrawCommand& cmd = out.emplace_back();
    cmd.kind = DrawCommand::Kind::Text;
    cmd.owner = DrawCommand::OwnerOf(Id().index, Id().generation);
    cmd.text = text;
    cmd.font = font ? font : DefaultFont();
    cmd.fontSize = fontSize * ctx.scale;
    cmd.alignment = alignment;
    cmd.wrap = wrap;
    cmd.textScale = k;
    cmd.color = FinalColor(ctx.groupAlpha);
    cmd.rect = DrawRect(ctx);
}

}  // namespace engine
