#include "platform/core/prefs_transaction.h"

#include "platform/core/prefs.h"
#include "platform/core/world.h"

namespace platform {

PrefsTransaction::PrefsTransaction(Prefs& prefs) : prefs_(&prefs) { Begin(); }

PrefsTransaction::PrefsTransaction() {
    if (World* w = World::Current()) prefs_ = &w->prefs();
    Begin();
}

// An in-memory store (or one that stopped keeping progress) has nothing to commit.
void PrefsTransaction::Begin() { open_ = prefs_ && prefs_->BeginGroup(); }

PrefsTransaction::~PrefsTransaction() {
    if (open_) prefs_->EndGroup();
}

}  // namespace platform
