#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
struct KeyEvent;
}

namespace brenlow::ui {

class IBackActionHandler;

/// The platform's back action on the main canvas: it closes the popup on top of the popup stack (as
/// its close control would), else the newest registered handler that has something open (a panel),
/// and otherwise does nothing. It never quits the game. A popup that is on top but still showing up
/// behind a covered one, or already hiding, takes the back action and does nothing more.
class BackActionRouter : public engine::Behaviour {
public:
    /// The live router of the main canvas, or null.
    static BackActionRouter* Current() { return s_current.Get(); }

    /// Asks `handler` on a back action when no popup is open, newer handlers first; registering one
    /// that is already there changes nothing. A handler unregisters itself before it goes.
    void Register(IBackActionHandler* handler);
    /// Stops asking `handler`.
    void Unregister(const IBackActionHandler* handler);
    /// Runs one back action now (what the Back key does): true when something closed.
    bool Back();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void onKey(const engine::KeyEvent& key);

    static inline engine::Ref<BackActionRouter> s_current;
    std::vector<IBackActionHandler*> mHandlers;
    engine::EventConnection mKeys;
};

}  // namespace brenlow::ui
