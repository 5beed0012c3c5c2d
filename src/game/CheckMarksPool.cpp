/*
 * Instantiates a copy of the template under this object for each mark and tracks it by Ref, so a
 * mark destroyed elsewhere is skipped at the reset.
 */
#include "game/CheckMarksPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace brenlow::game {

void CheckMarksPool::ActivateCheckMark(engine::Vector3 worldPos) {
    const engine::GameObject* tmpl = checkMarkTemplate.Get();
    if (!tmpl) {
        engine::Log::Error("[CheckMarksPool::ActivateCheckMark] no check mark template set");
        return;
    }
    engine::GameObject* mark = engine::Instantiate(tmpl, GetTransform());
    if (!mark) return;
    mark->GetTransform()->SetPosition(worldPos);
    mark->SetActive(true);
    // A mark that has played out only goes inactive, so its entry stays and the list grows until
    // ResetAll.
    mCheckMarksList.emplace_back(mark);
}

void CheckMarksPool::ResetAll() {
    for (const engine::Ref<engine::GameObject>& mark : mCheckMarksList) {
        if (engine::GameObject* go = mark.Get()) engine::Destroy(go);
    }
    mCheckMarksList.clear();
}

}  // namespace brenlow::game
