#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routines/RoutineHandle.h"

namespace brenlow::game {

/// Shows a hint: one marker per hint point, placed one after another in list order over about 0.8 s
/// (each pops in as it appears), then every marker twitches until the markers are cleared when the
/// next hint starts or the level ends.
class HintPointsAnimator : public engine::Behaviour {
public:
    /// The marker template (an inactive object carrying a HintPoint); copies are made under this object.
    engine::Ref<engine::GameObject> m_PointTemplateGO;

    /// Clears an earlier hint and places a marker on each point (world x, y; z 1).
    void ShowHint(const std::vector<engine::Vector3>& points);
    /// Stops a placement under way and destroys every marker.
    void ClearAll();
    /// The markers of the current hint, in creation order (destroyed ones left out).
    std::vector<engine::GameObject*> CreatedPoints() const;
    /// True while markers are still being placed.
    bool IsPlacing() const { return mPlacing.IsRunning(); }

protected:
    void OnDestroy() override { ClearAll(); }

private:
    engine::Routine placePoints(std::vector<engine::Vector3> points);
    void placeOne(const engine::Vector3& point);

    std::vector<engine::Ref<engine::GameObject>> mCreatedPoints;
    engine::RoutineHandle mPlacing;
};

}  // namespace brenlow::game
