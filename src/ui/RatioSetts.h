#pragma once

#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"

namespace brenlow::ui {

/// How one screen shape moves and scales an object (ManualScaler).
struct RatioSetts {
    /// Added to the anchored position.
    engine::Vector2 PositionAddon{0, 0};
    /// Multiplies the local scale on every axis.
    float ScaleMultiplierKoeff = 1.0f;
};

}  // namespace brenlow::ui

// A shape's record in a prefab: {"PositionAddon": [x, y], "ScaleMultiplierKoeff": k}; a member left
// out keeps its default.
template <>
struct engine::FieldTraits<brenlow::ui::RatioSetts> {
    static void Remap(brenlow::ui::RatioSetts&, const RefRemap&) {}
    static bool Read(brenlow::ui::RatioSetts& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (!j.is_object()) return (error = "expected {\"PositionAddon\": [x, y], \"ScaleMultiplierKoeff\": k}"), false;
        brenlow::ui::RatioSetts out;
        for (const auto& [key, value] : j.items()) {
            if (key == "PositionAddon") {
                if (!FieldTraits<Vector2>::Read(out.PositionAddon, value, ctx, error)) return false;
            } else if (key == "ScaleMultiplierKoeff") {
                if (!FieldTraits<float>::Read(out.ScaleMultiplierKoeff, value, ctx, error)) return false;
            } else {
                return (error = "unknown member \"" + key + "\""), false;
            }
        }
        v = out;
        return true;
    }
    static nlohmann::json Write(const brenlow::ui::RatioSetts& v, const FieldContext& ctx) {
        return {{"PositionAddon", FieldTraits<Vector2>::Write(v.PositionAddon, ctx)},
                {"ScaleMultiplierKoeff", v.ScaleMultiplierKoeff}};
    }
};

