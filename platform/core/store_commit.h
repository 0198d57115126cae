#pragma once
// A hook the stores call after each commit of theirs reaches the file. The
// browser host sets it to write the data folder back to IndexedDB; elsewhere
// it is unset and a commit is durable as it stands.
namespace platform {

using StoreCommitHook = void (*)();

/// Sets (or, with nullptr, clears) the hook.
void SetStoreCommitHook(StoreCommitHook hook);
/// Called by a store once a commit is complete on file.
void NotifyStoreCommitted();

}  // namespace platform
