/*
 * Publishes a task coroutine's outcome to its state, whether the body ended, threw, was canceled
 * or was destroyed early; mPublished lets only the first of these through.
 */
#include "engine/tasks/TaskPromiseBase.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

TaskPromiseBase::~TaskPromiseBase() = default;

void TaskPromiseBase::AbandonIfUnfinished() {
    if (mPublished || !mBase) return;
    mPublished = true;
    mBase->Complete(TaskStatus::Canceled, "task abandoned before it finished");
}

void TaskPromiseBase::unhandled_exception() noexcept {
    mFaulted = true;
    try {
        // Rethrows the exception being handled so that the typed handlers can read its text.
        throw;
    } catch (const std::exception& e) {
        mError = e.what();
    } catch (...) {
        mError = "unknown exception";
    }
    if (mError.empty()) mError = "exception without a message";
    Log::Exception("Task faulted: " + mError);
}

void TaskPromiseBase::PublishCanceled() {
    if (mPublished) return;
    // Set before the frame is destroyed, so that AbandonIfUnfinished, called from the derived
    // destructor, returns without completing the state again.
    mPublished = true;
    if (mBase) mBase->Complete(TaskStatus::Canceled);
}

void TaskPromiseBase::Publish() {
    if (mPublished) return;
    mPublished = true;
    if (!mBase) return;
    if (mFaulted) {
        mBase->Complete(TaskStatus::Faulted, std::move(mError));
    } else {
        // The result (if any) was stored by return_value; Succeeded is all that is left to say.
        mBase->Complete(TaskStatus::Succeeded);
    }
}

}  // namespace engine
