/*
 * Looks parameters up with find, so reading an unset name gives zero without adding an entry that
 * HasProperty would report.
 */
#include "engine/render/Material.h"

namespace engine {

float Material::GetFloat(const std::string& name) const {
    auto it = mFloats.find(name);
    return it == mFloats.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(const std::string& name) const {
    auto it = mVectors.find(name);
    return it == mVectors.end() ? Vector4(0) : it->second;
}

}  // namespace engine
