/*
 * Answers questions about active objects by name, searching the engine's live objects afresh on
 * each call and keeping nothing between calls. Several objects may share a name: Look picks the
 * one in the best state, CountActive counts them all, and TextReceiver takes the first that
 * qualifies.
 */
#include "ScreenObjects.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ITextReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIQuery.h"

namespace quarrow {

namespace {

// The tests run from the worst standing to the best, so the first one that fails decides. An
// object without a Selectable is Ready once visible, whatever lies over it, because reachability
// is tested only for buttons.
ScreenObjects::Check LookAt(engine::GameObject* go) {
    const std::string quoted = "\"" + go->Name() + "\"";
    if (!engine::UIQuery::IsVisible(go)) return {ScreenObjects::Standing::Hidden, quoted + " is not visible on screen"};
    const engine::Selectable* button = go->GetComponent<engine::Selectable>();
    if (!button) return {ScreenObjects::Standing::Ready, {}};
    if (!button->Enabled() || !button->IsInteractable())
        return {ScreenObjects::Standing::Locked, quoted + " is visible but its button is not interactable"};
    if (!engine::UIQuery::IsReachable(go)) {
        const auto centre = engine::UIQuery::ScreenCenterOf(go);
        // Both the centre and the object found there may be missing; the message then says
        // "nothing".
        const engine::GameObject* hit = centre ? engine::UIQuery::ObjectAt(*centre) : nullptr;
        return {ScreenObjects::Standing::Covered,
                quoted + " is visible but a tap on it reaches " + (hit ? "\"" + hit->Name() + "\"" : std::string("nothing"))};
    }
    return {ScreenObjects::Standing::Ready, {}};
}

}  // namespace

ScreenObjects::Check ScreenObjects::Look(const std::string& name) {
    Check best{Standing::Missing, "there is no active UI object named \"" + name + "\""};
    for (engine::RectTransform* rt : engine::FindObjectsOfType<engine::RectTransform>()) {
        engine::GameObject* go = rt->GetGameObject();
        if (go->Name() != name) continue;
        Check c = LookAt(go);
        // Relies on Standing being declared from worst to best. Objects that are Hidden, Covered
        // and Locked give Covered; among equals the first one found keeps its reason.
        if (c.standing > best.standing) best = std::move(c);
        if (best.standing == Standing::Ready) break;
    }
    return best;
}

int ScreenObjects::CountActive(const std::string& name) {
    int n = 0;
    // Searches Transform rather than RectTransform as Look does, so world objects are counted too.
    for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
        if (t->GetGameObject()->Name() == name) ++n;
    }
    return n;
}

engine::ITextReceiver* ScreenObjects::TextReceiver(const std::string& name) {
    for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
        const engine::GameObject* go = t->GetGameObject();
        if (go->Name() != name) continue;
        for (engine::ITextReceiver* receiver : go->GetComponents<engine::ITextReceiver>()) {
            // A receiver that is no Behaviour has no enabled state and is accepted. A disabled one
            // is passed over, and the search goes on with the object's other receivers and then
            // with further objects of the same name.
            const auto* behaviour = dynamic_cast<const engine::Behaviour*>(receiver);
            if (!behaviour || behaviour->Enabled()) return receiver;
        }
    }
    return nullptr;
}

}  // namespace quarrow
