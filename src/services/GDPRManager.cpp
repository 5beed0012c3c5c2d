#include "services/GDPRManager.h"

namespace brenlow {

GDPRManager* GDPRManager::s_instance = nullptr;
bool GDPRManager::Inited = false;

void GDPRManager::Awake() {
    s_instance = this;
    Inited = true;
}

void GDPRManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void GDPRManager::ShowGDPR(GDPRShowTypes /*showType*/, std::function<void(bool)> acceptRes) {
    if (acceptRes) acceptRes(true);
}

}  // namespace brenlow
