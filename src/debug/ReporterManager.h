#pragma once

#include "engine/core/Behaviour.h"

namespace brenlow::debug {

/// Keeps the log file's writer alive across scene changes.
class ReporterManager : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace brenlow::debug
