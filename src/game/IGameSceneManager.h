#pragma once

#include <vector>

#include "engine/events/Event.h"
#include "engine/math/Math.h"
#include "game/WrongTryInfo.h"

namespace engine {
class Camera;
}

namespace brenlow::ui {
class PointerDownElement;
}

namespace brenlow::game {

class GameItem;

/// A level scene as the play controller sees it: its events, hint points, wrong-try statistics, input
/// switch, set-up and destruction.
class IGameSceneManager {
public:
    virtual ~IGameSceneManager() = default;

    /// Raised once per solving stroke.
    virtual engine::Event<>& OnLevelCompleteEvent() = 0;
    /// Raised when a stroke starts on the drawing area.
    virtual engine::Event<>& OnStartDrawEvent() = 0;
    /// Raised when a stroke ends, before it is judged.
    virtual engine::Event<>& OnEndDrawEvent() = 0;
    /// Raised at the end of every stroke judged wrong, once the wrong-try count and the misses are
    /// counted; LastWrongTry() then tells what the stroke did.
    virtual engine::Event<>& OnWrongTryEvent() = 0;
    /// Raised with the target each time the stroke in progress touches a target it had not touched.
    virtual engine::Event<GameItem*>& OnTargetTouchedEvent() = 0;
    /// What the last stroke judged wrong did (empty before the first).
    virtual const WrongTryInfo& LastWrongTry() const = 0;
    /// World positions of the hint points, in ascending hint point id order.
    virtual const std::vector<engine::Vector3>& HintPointsList() const = 0;
    /// The target number missed most often on this scene (the first one missed among equals); -1 when none was missed.
    virtual int TopWrongColliderID() const = 0;
    /// Wrong strokes on this scene.
    virtual int WrongTryCount() const = 0;
    /// True while strokes are accepted.
    virtual bool CanInput() const = 0;
    /// Switches stroke input on or off.
    virtual void SetCanInput(bool canInput) = 0;
    /// Sets the scene up for play with the camera that renders it and the drawing area.
    virtual void InitForGame(engine::Camera* cam, ui::PointerDownElement* inputHandler) = 0;
    /// Destroys the scene object.
    virtual void DestroyScene() = 0;
};

}  // namespace brenlow::game
