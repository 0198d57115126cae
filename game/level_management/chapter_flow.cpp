/*
 * Passes commands and questions about the level being played to one of two level flows, picked
 * anew on each call by whether the single-scene level manager is alive. Nothing is cached, so
 * callers follow a change of flow without being told. When neither manager is alive, the commands
 * go to the multi-scene flow. Listening is the exception: a subscription is made with both flows
 * at once, so it does not matter which is alive at that moment.
 */
#include "game/level_management/chapter_flow.h"

#include "game/level_management/monoscene/game_manager.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/level_management/multiscene/game_manager.h"
#include "game/level_management/multiscene/level_manager.h"

namespace Gloopa::ChapterFlow {

namespace Mono = MonosceneLevelManagement;
namespace Multi = MultisceneLevelManagement;

bool IsSingleScene() { return Mono::LevelManager::IsInstanced(); }
bool HasLevel() { return Mono::LevelManager::IsInstanced() || Multi::LevelManager::IsInstanced(); }

void WinGame() { IsSingleScene() ? Mono::LevelManager::WinGame() : Multi::LevelManager::WinGame(); }
void LoseGame() { IsSingleScene() ? Mono::LevelManager::LoseGame() : Multi::LevelManager::LoseGame(); }
void PauseGame(bool value) {
    IsSingleScene() ? Mono::LevelManager::PauseGame(value) : Multi::LevelManager::PauseGame(value);
}
void LoadNextLevel() {
    IsSingleScene() ? Mono::LevelManager::LoadNextLevel() : Multi::LevelManager::LoadNextLevel();
}
void ResetLevel() { IsSingleScene() ? Mono::GameManager::ResetLevel() : Multi::GameManager::ResetLevel(); }
void BankNextLevel() {
    IsSingleScene() ? Mono::GameManager::BankNextLevel() : Multi::GameManager::BankNextLevel();
}

namespace {

// Both flows answer with the same Position type, so one helper serves the fake level and the slot.
// The chapter size needs separate branches because the two Chapter types differ.
ChapterProgress::Position Played() {
    return IsSingleScene() ? Mono::GameManager::PlayedPosition() : Multi::GameManager::PlayedPosition();
}

}  // namespace

int FakeLevel() { return Played().fakeLevel; }
int CurrentChapterLevel() { return Played().slot; }

int CurrentChapterSize() {
    if (IsSingleScene()) {
        const Mono::Chapter* c = Mono::GameManager::CurrentChapterData();
        // A missing chapter counts as 0 slots, which the progress bars treat as too few to draw.
        return c ? c->SlotCount() : 0;
    }
    const Multi::Chapter* c = Multi::GameManager::CurrentChapterData();
    return c ? c->SlotCount() : 0;
}

namespace {

template <class EventA, class EventB>
BothSubscriptions Both(EventA& a, EventB& b, const void* key, std::function<void()> fn,
                       const platform::Object* listener) {
    BothSubscriptions s;
    s.scene = a.Subscribe(key, fn, listener);
    // The first subscription takes a copy so that the callback is still whole here; moving it
    // there would hand this one an emptied function.
    s.mono = b.Subscribe(key, std::move(fn), listener);
    return s;
}

}  // namespace

BothSubscriptions OnWinGame(const void* key, std::function<void()> fn, const platform::Object* listener) {
    return Both(Multi::LevelManager::OnWinGame, Mono::LevelManager::OnWinGame, key, std::move(fn), listener);
}
BothSubscriptions OnLoseGame(const void* key, std::function<void()> fn, const platform::Object* listener) {
    return Both(Multi::LevelManager::OnLoseGame, Mono::LevelManager::OnLoseGame, key, std::move(fn),
                listener);
}
BothSubscriptions OnUnpauseGame(const void* key, std::function<void()> fn, const platform::Object* listener) {
    return Both(Multi::LevelManager::OnUnpauseGame, Mono::LevelManager::OnUnpauseGame, key, std::move(fn),
                listener);
}

}  // namespace Gloopa::ChapterFlow
