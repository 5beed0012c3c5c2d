#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"

namespace brenlow::game {

/// The host of detached work: a component on a hidden object that survives scene changes and
/// removes itself when its routine ends.
class RoutinerInstance : public engine::Behaviour {
public:
    /// Every live instance, in creation order.
    static std::vector<RoutinerInstance*> listObjs;

    /// Runs a further routine on this instance; the instance goes away when that routine ends.
    void ProcessWork(engine::Routine routine);
    /// Runs `routine` to its end, then unlists the instance and destroys its host object at once.
    engine::Routine DestroyWhenComplete(engine::Routine routine);
    /// Stops every routine on the instance, unlists it and destroys its host object at once.
    void StopWork();
    /// Destroys the host object of every listed instance at once and empties the list.
    static void ClearAll();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unlist();
};

}  // namespace brenlow::game
