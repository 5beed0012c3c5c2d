#include "engine/ui/Text.h"

namespace engine {

void Text::BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const {
    if (text.empty() || fontSize <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text;
    cmd.font = font;
    cmd.fontSize = fontSize * ctx.scale;
    cmd.alignment = alignment;
    cmd.wrap = wrap;
    cmd.color = FinalColor(ctx.groupAlpha);
    cmd.rect = DrawRect(ctx);
    out.push_back(std::move(cmd));
}

}  // namespace engine
