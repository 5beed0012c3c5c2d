/*
 * Holds the colour sets for level pictures in one constant list, built on the first call and
 * handed out by reference.
 */
#include "content/levelgen/Palette.h"

namespace levelgen {

const std::vector<Palette>& Palette::All() {
    // LevelWriter::Files picks a row by index modulo the list's size, so adding, removing or
    // reordering rows can recolour existing plans.
    static const std::vector<Palette> list = {
        {"sky", "#FFFFFF", "#FFFFFF", "#EAF2FB", "#7F9FC4", "#FFC36B", "#FF8A65", "#FFE08A"},
        {"mint", "#FFFFFF", "#FFFFFF", "#EAF7F0", "#6FAF95", "#7DD8B0", "#2FA08A", "#FFF2A8"},
        {"lilac", "#FFFFFF", "#FFFFFF", "#F1EBFB", "#9883C2", "#C3A3F5", "#7A63D6", "#FFD6F0"},
        {"peach", "#FFFFFF", "#FFFFFF", "#FCEFE6", "#C98F78", "#FFA98F", "#EE6C7B", "#FFE9A6"},
        {"lemon", "#FFFFFF", "#FFFFFF", "#FBF6E2", "#BFA45A", "#FFD86B", "#F29A2E", "#FFFFFF"},
        {"ocean", "#FFFFFF", "#FFFFFF", "#E6F5F8", "#609DAF", "#6FD3EA", "#3A86CF", "#E8FFFF"},
        {"rose", "#FFFFFF", "#FFFFFF", "#FBEAF1", "#C2849B", "#FF9DC0", "#D9508A", "#FFE3F0"},
    };
    return list;
}

}  // namespace levelgen
