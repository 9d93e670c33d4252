/*
 * Drops this thread's current pointer when its context dies, and makes the fallback on first use.
 */
#include "platform/core/engine_context.h"

namespace platform {

EngineContext::~EngineContext() {
    if (_current == this) _current = nullptr;
}

EngineContext& EngineContext::Fallback() {
    static thread_local EngineContext fallback;
    return fallback;
}

}  // namespace platform
