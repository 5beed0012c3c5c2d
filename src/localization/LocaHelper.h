#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace brenlow::localization {

/// Sets the text of the text component on its object from a key, once, when created.
class LocaHelper : public engine::Behaviour {
public:
    /// The key of the text; empty leaves the text as it is.
    std::string needKey;

    /// Registers LocaHelper with its prefab field "needKey" (again: replaces).
    static void Register();

protected:
    void Awake() override;
};

}  // namespace brenlow::localization
