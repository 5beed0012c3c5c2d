#pragma once

#include "engine/core/Behaviour.h"

namespace brenlow::game {

/// The daily free hint as far as the start-up needs it: Init reads the configuration's switch once
/// per process. Collecting the hint comes with its screen.
class DailyHintManager : public engine::Behaviour {
public:
    /// The live instance, or null.
    static DailyHintManager* s_instance;
    /// Called once after the services are up; reads FreeHintEveryDay.
    static void Init();
    /// The daily rule is on for this process (set by Init).
    static bool RuleActive();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace brenlow::game
