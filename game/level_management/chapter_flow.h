#pragma once
// The chapter flow being played, whichever of the two it is: a level scene
// holds the level manager of one of them, and the screens, the gameplay link
// and the progress display talk to that one. Everything reads "nothing" when
// neither flow's manager is alive.
#include <functional>

#include "platform/core/object.h"
#include "platform/core/subscription.h"

namespace Gloopa::ChapterFlow {

/// The single-scene flow's level manager is the live one.
bool IsSingleScene();
/// A level manager of either flow is alive.
bool HasLevel();

void WinGame();
void LoseGame();
void PauseGame(bool value);
void LoadNextLevel();
void ResetLevel();
/// Saves the live flow's advance past the level being played, in the commit
/// of the caller's open group (a win's coins); Next then loads it.
void BankNextLevel();

/// The fake level (the shown level number) of the level being played.
int FakeLevel();
/// The slot index, in its chapter, of the level being played.
int CurrentChapterLevel();
/// Slots of the chapter being played (the looping one while randomizing); 0 without a flow.
int CurrentChapterSize();

/// Listens to an announcement of both flows' level managers; only the live
/// flow raises it.
struct BothSubscriptions {
    platform::Subscription scene;
    platform::Subscription mono;
};
BothSubscriptions OnWinGame(const void* key, std::function<void()> fn, const platform::Object* listener);
BothSubscriptions OnLoseGame(const void* key, std::function<void()> fn, const platform::Object* listener);
BothSubscriptions OnUnpauseGame(const void* key, std::function<void()> fn, const platform::Object* listener);

}  // namespace Gloopa::ChapterFlow
