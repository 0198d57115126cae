/*
 * Holds one process-wide callback, fired after a store's commit; unset, it does nothing.
 */
#include "platform/core/store_commit.h"

namespace platform {

namespace {
StoreCommitHook g_hook = nullptr;
}

void SetStoreCommitHook(StoreCommitHook hook) { g_hook = hook; }

void NotifyStoreCommitted() {
    if (g_hook) g_hook();
}

}  // namespace platform
