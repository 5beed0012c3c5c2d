#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "services/GDPRShowTypes.h"

namespace brenlow {

/// The consent manager as far as the start-up needs it. Until the consent popup is built, the consent
/// state is known as soon as the manager exists and the consent step completes at once, accepted.
class GDPRManager : public engine::Behaviour {
public:
    /// The live instance, or null.
    static GDPRManager* s_instance;
    /// The consent state is known.
    static bool Inited;

    /// The consent step; `acceptRes` runs exactly once (at once, with true, for now).
    static void ShowGDPR(GDPRShowTypes showType, std::function<void(bool)> acceptRes);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace brenlow
