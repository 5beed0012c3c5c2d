#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {

/// Named float and vector parameters that a graphic reads when it builds its draw commands.
/// Graphics share one material through a shared pointer; `Clone` makes a per-instance copy.
class Material {
public:
    /// An empty material with a name (for logs).
    explicit Material(std::string name = "Material") : mName(std::move(name)) {}

    /// Sets a float parameter ("_Radius").
    void SetFloat(const std::string& name, float value) { mFloats[name] = value; }
    /// A float parameter, or 0 when it was never set.
    float GetFloat(const std::string& name) const;
    /// Sets a vector parameter ("_Position").
    void SetVector(const std::string& name, Vector4 value) { mVectors[name] = value; }
    /// A vector parameter, or zero when it was never set.
    Vector4 GetVector(const std::string& name) const;
    /// True when a float or vector parameter of this name was set.
    bool HasProperty(const std::string& name) const { return mFloats.count(name) != 0 || mVectors.count(name) != 0; }
    /// The material's name.
    const std::string& Name() const { return mName; }
    /// A copy with the same parameters (a per-instance material).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string mName;
    std::unordered_map<std::string, float> mFloats;
    std::unordered_map<std::string, Vector4> mVectors;
};

}  // namespace engine
