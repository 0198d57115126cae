/*
 * Moves the player through the chapter database by position while loading the same scene for every
 * level. On waking, a manager replaces any earlier one, sets up its walk, corrects the stored
 * position and loads the level scene. Later advances take the next position from the walk and load
 * that scene again. The design lookups go by the played position, which is how the reloaded scene
 * finds out what to build.
 */
#include "game/level_management/monoscene/game_manager.h"

#include "game/level_management/monoscene/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MonosceneLevelManagement {

namespace CP = ChapterProgress;

using ChapterProgress::ChapterAt;
using ChapterProgress::Position;

// The static empty database gives the returned reference something to refer to when no manager is
// alive.
const ChapterDB& GameManager::GetChapterDB() {
    static const ChapterDB empty;
    return instance.Get() ? instance.Get()->chapterDB : empty;
}

// Without a manager there is no walk to ask, so the position is put together from the stored keys,
// absent ones reading as NotFound.
Position GameManager::PlayedPosition() {
    if (GameManager* gm = instance.Get()) return gm->walk_.Played();
    return {CurrentChapter(), CurrentChapterLevel(), FakeLevel(), LastLevel()};
}

const Chapter* GameManager::CurrentChapterData() {
    const GameManager* gm = instance.Get();
    if (!gm) return nullptr;
    const Position p = PlayedPosition();
    // The walk's shape decides from the chapter number whether the looping chapter applies; the
    // randomizing field is not consulted here.
    return ChapterAt(gm->chapterDB, gm->walk_.shape().Randomizing(p.chapter), p.chapter);
}

// The result belongs to the live manager's chapterDB, so do not hold it beyond that manager's
// life.
const LevelDesign* GameManager::CurrentLevelDesign() {
    const GameManager* gm = instance.Get();
    const ChapterSlot* slot = gm ? CP::SlotAt(gm->chapterDB, PlayedPosition()) : nullptr;
    return slot ? &slot->levelDesign : nullptr;
}

std::string GameManager::DesignName() {
    const LevelDesign* d = CurrentLevelDesign();
    return d ? d->name : std::string();
}

void GameManager::Awake() {
    OnInitialization.Raise();
    // The comparison with this keeps a manager from destroying its own object.
    if (GameManager* earlier = instance.Get(); earlier && earlier != this)
        world()->Destroy(earlier->gameObject());
    instance.Reset(this);
    world()->DontDestroyOnLoad(gameObject());
    if (platform::SceneObject* cam = cameraAndBackground.Get()) cam->SetActive(!LevelManager::IsInstanced());
    // This flow names no scene per slot and keeps no last level.
    walk_.Setup(CP::ShapeOf(chapterDB), nullptr);
    // A stored position the database does not have is played from the
    // nearest one it has, and saved so.
    Position saved = walk_.Saved();
    // Both keys must be present to count as progress. With either one absent, play starts at
    // chapter 0, slot 0, and the position's other values stay as they were.
    if (CurrentChapter() != NotFound && CurrentChapterLevel() != NotFound) {
        randomizing = walk_.shape().Randomizing(saved.chapter);
    } else {
        saved.chapter = 0;
        saved.slot = 0;
    }
    CP::StoreIfChanged(saved, false);
    // Slots count from 0, so the first slot is announced as "Level 0".
    LoadSpecificLevel("Level " + std::to_string(walk_.Saved().slot));
}

void GameManager::LoadSpecificLevel(const std::string& name) {
    const Position p = walk_.Saved();
    OnLoadingScene.Raise(name, p.fakeLevel);
    if (debugLevelManagement) platform::Log::Info(CP::LoadingLine(randomizing, p, DesignName()));
    world()->LoadScene(kLevelScene);
}

void GameManager::BankNextLevel() {
    if (GameManager* gm = instance.Get()) gm->walk_.BankNext();
}

void GameManager::LoadNextLevel() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    const std::optional<Position> next = gm->walk_.TakeNext();
    if (!next) return;
    gm->randomizing = gm->walk_.shape().Randomizing(next->chapter);
    // Must follow TakeNext: DesignName goes by the played position, which has by then moved to the
    // level about to load.
    const std::string name = DesignName();
    if (gm->debugLevelManagement) platform::Log::Info(CP::LoadingLine(gm->randomizing, *next, name));
    // No scene per slot here: the event carries the design's name.
    OnLoadingScene.Raise(name, next->fakeLevel);
    gm->world()->LoadScene(kLevelScene);
}

void GameManager::ResetLevel() { CP::ReloadActiveScene(OnSceneReset, PlayedPosition().fakeLevel); }

}  // namespace Gloopa::MonosceneLevelManagement

// The namespace prefix in the registered name keeps this manager apart from the scene-per-level
// flow's class, which is also called GameManager.
GLOOPA_COMPONENT(Gloopa::MonosceneLevelManagement::GameManager, "MonosceneLevelManagement.GameManager") {
    using G = Gloopa::MonosceneLevelManagement::GameManager;
    t.Field("chapterDB", &G::chapterDB);
    t.Field("cameraAndBackground", &G::cameraAndBackground);
    t.Field("debugLevelManagement", &G::debugLevelManagement);
    t.Field("randomizing", &G::randomizing);
}
