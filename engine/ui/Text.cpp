#include "engine/ui/Text.h"

namespace engine {

namespace {

std::shared_ptr<Font>& DefaultFontSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

}  // namespace

void Text::SetDefaultFont(std::shared_ptr<Font> defaultFont) { DefaultFontSlot() = std::move(defaultFont); }

const std::shared_ptr<Font>& Text::DefaultFont() { return DefaultFontSlot(); }

void Text::BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const {
    if (text.empty() || fontSize <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text;
    cmd.font = font ? font : DefaultFont();
    cmd.fontSize = fontSize * ctx.scale;
    cmd.alignment = alignment;
    cmd.wrap = wrap;
    cmd.color = FinalColor(ctx.groupAlpha);
    cmd.rect = DrawRect(ctx);
    out.push_back(std::move(cmd));
}

}  // namespace engine
