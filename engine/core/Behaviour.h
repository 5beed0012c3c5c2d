#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {


/// A component the engine calls each frame. Override only the hooks you need; one dispatcher calls
/// them and nothing relies on an override calling its base.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// True when the component itself is enabled (its object may still be inactive).
    bool Enabled() const { return mEnabled; }
    /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine hosted by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this behaviour (no effect when it already ended).
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine this behaviour hosts.
    void StopAllRoutines();

protected:
    Behaviour() = default;

    /// When created (or at first activation if created inactive).
    virtual void Awake() {}
    /// Each time it becomes enabled and active.
    virtual void OnEnable() {}
    /// Before its first Update.
    virtual void Start() {}
    /// Once per frame.
    virtual void Update() {}
    /// Once per frame after routines and tweens.
    virtual void LateUpdate() {}
    /// Once per fixed step.
    virtual void FixedUpdate() {}
    /// Each time it stops being enabled and active.
    virtual void OnDisable() {}
    /// When destroyed (only if it had awoken).
    virtual void OnDestroy() {}
    /// When the application gains (true) or loses (false) focus.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// When the application is paused (true) or resumed (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class World;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    std::uint32_t mWorldIndex = UINT32_MAX;
};

}  // namespace engine
