/*
 * Runs one purge for however many requests arrive in a frame: UnloadAsync queues an operation, and
 * the end-of-frame hook calls UnloadNow once, then completes the whole queue. Outside a frame
 * UnloadAsync purges at once and returns a finished operation.
 */
#include "engine/bundles/UnusedAssets.h"

#include <map>
#include <vector>

#include "engine/bundles/AssetLoaders.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct State {
    std::map<std::uint64_t, UnusedAssets::Purger> purgers;
    std::uint64_t nextId = 1;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    bool hooked = false;
};

State& S() {
    static State state;
    return state;
}

void EndOfFrame(void*) {
    State& s = S();
    if (s.pending.empty()) return;
    // The queue is moved out first, so a completion callback that calls UnloadAsync adds to a
    // fresh list and not to the one being walked.
    auto pending = std::move(s.pending);
    s.pending.clear();
    UnusedAssets::UnloadNow();
    for (auto& op : pending) op->Complete();
}

}  // namespace

std::uint64_t UnusedAssets::AddPurger(Purger purger) {
    State& s = S();
    const std::uint64_t id = s.nextId++;
    s.purgers[id] = std::move(purger);
    return id;
}

void UnusedAssets::RemovePurger(std::uint64_t id) { S().purgers.erase(id); }

std::size_t UnusedAssets::UnloadNow() {
    std::size_t freed = AssetLoaders::PruneExpired();
    // A purger must not remove itself here: erasing the current map entry would invalidate the
    // loop's iterator.
    for (auto& [id, purge] : S().purgers) freed += purge();
    Log::Info("[UnusedAssets] freed " + std::to_string(freed) + " cached entries");
    return freed;
}

std::shared_ptr<AsyncOperation> UnusedAssets::UnloadAsync() {
    auto op = std::make_shared<AsyncOperation>();
    State& s = S();
    if (!FrameLoop::InFrame()) {
        UnloadNow();
        op->Complete();
        return op;
    }
    if (!s.hooked) {
        FrameLoop::AddHook(FramePhase::EndOfFrame, &EndOfFrame);
        s.hooked = true;
    }
    s.pending.push_back(op);
    return op;
}

}  // namespace engine
