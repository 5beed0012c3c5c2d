#include "ui/BackActionRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "ui/BaseScreen.h"
#include "ui/IBackActionHandler.h"

namespace brenlow::ui {

void BackActionRouter::Awake() {
    s_current = this;
    // Escape arrives as Escape and then Back; only Back is the back action, so it runs once.
    mKeys = engine::Input::OnKeyEvent().Connect(this, &BackActionRouter::onKey);
}

void BackActionRouter::OnDestroy() {
    if (s_current.Get() == this) s_current = nullptr;
    mHandlers.clear();
}

void BackActionRouter::Register(IBackActionHandler* handler) {
    if (!handler || std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end()) return;
    mHandlers.push_back(handler);
}

void BackActionRouter::Unregister(const IBackActionHandler* handler) { std::erase(mHandlers, handler); }

void BackActionRouter::onKey(const engine::KeyEvent& key) {
    if (key.down && key.key == static_cast<int>(engine::KeyCode::Back)) Back();
}

bool BackActionRouter::Back() {
    // A popup on top is modal: the back action is its own, whatever it does with it.
    const auto& popups = BaseScreen::ActivePopups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        BaseScreen* top = it->Get();
        if (!top) continue;
        if (!top->GetGameObject()->ActiveInHierarchy() || top->IsHiding()) return false;
        const bool closed = top->OnBackAction();
        if (closed) engine::Log::Info("[BackActionRouter] back closes " + top->GetGameObject()->Name());
        return closed;
    }
    // Newest first; the list is copied, as a handler may unregister while it closes.
    const std::vector<IBackActionHandler*> handlers = mHandlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if ((*it)->OnBackAction()) return true;
    }
    return false;
}

}  // namespace brenlow::ui
