/*
 * Decides which level scene to load for a position in the chapter database and keeps the stored
 * progress in step with it. On waking, a manager takes over from any earlier one, gives its walk a
 * way to name scenes, and then either starts at the first slot or resumes the saved one after
 * checking the saved scene name. Later advances come from the walk, which carries the chosen scene
 * in lastLevel. That name is stored because a slot without a scene of its own draws one at random,
 * and the draw must survive a restart.
 */
#include "game/level_management/multiscene/game_manager.h"

#include <algorithm>

#include "game/level_management/multiscene/level_manager.h"
#include "game/progress/stored_value.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MultisceneLevelManagement {

namespace CP = ChapterProgress;

using ChapterProgress::ChapterAt;
using ChapterProgress::Position;

// Returns a reference, so the case without a manager needs an object that outlives the call.
const ChapterDB& GameManager::GetChapterDB() {
    static const ChapterDB empty;
    return instance.Get() ? instance.Get()->chapterDB : empty;
}

// With no manager alive, the stored keys stand in for the walk's position.
Position GameManager::PlayedPosition() {
    if (GameManager* gm = instance.Get()) return gm->walk_.Played();
    return {CurrentChapter(), CurrentChapterLevel(), FakeLevel(), LastLevel()};
}

const Chapter* GameManager::CurrentChapterData() {
    const GameManager* gm = instance.Get();
    if (!gm) return nullptr;
    const Position p = PlayedPosition();
    return ChapterAt(gm->chapterDB, gm->walk_.shape().Randomizing(p.chapter), p.chapter);
}

// Null without a manager or a matching slot. The slot belongs to the manager's chapterDB and must
// not be kept after that manager is gone.
const ChapterSlot* GameManager::CurrentLevelInfo() {
    const GameManager* gm = instance.Get();
    return gm ? CP::SlotAt(gm->chapterDB, PlayedPosition()) : nullptr;
}

void GameManager::Awake() {
    OnInitialization.Raise();
    if (debugAnalytics) platform::Log::Info("Initializing GameManager");
    if (GameManager* earlier = instance.Get(); earlier && earlier != this)
        world()->Destroy(earlier->gameObject());
    instance.Reset(this);
    world()->DontDestroyOnLoad(gameObject());
    // "Game" played on its own shows its own camera; inside a level scene the
    // level's camera is the one in use.
    if (platform::SceneObject* cam = cameraAndBackground.Get()) cam->SetActive(!LevelManager::IsInstanced());
    // Setup precedes the first use of Saved and shape below. The callback captures this, which is
    // sound because walk_ is a member of the same manager.
    walk_.Setup(CP::ShapeOf(chapterDB),
                [this](const Position& to, const Position& from) { return SceneOf(to, from); });

    // Resuming needs the scene name as well as the position, so an empty last level also sends the
    // player back to the first slot.
    if (CurrentChapter() == NotFound || CurrentChapterLevel() == NotFound || LastLevel().empty()) {
        // No advance was ever made: the first slot of the first chapter.
        Position first = walk_.Saved();
        first.chapter = 0;
        first.slot = 0;
        CP::StoreIfChanged(first, false);
        if (LevelManager::IsInstanced()) return;  // the run began in a level scene
        if (chapterDB.Chapters.empty() || chapterDB.Chapters[0].ChapterSlots.empty()) return;
        LoadSpecificLevel(chapterDB.Chapters[0].ChapterSlots[0].LevelScene, first.fakeLevel);
        return;
    }
    // A stored position the database does not have is played from the
    // nearest one it has, and saved so.
    Position saved = walk_.Saved();
    // The name is checked before it is stored and loaded, so a level renamed or moved in the
    // database does not bring back the old scene.
    saved.lastLevel = ValidLastLevel(saved);
    CP::StoreIfChanged(saved, true);
    randomizing = walk_.shape().Randomizing(saved.chapter);
    // When a level scene is already open it stays the one in play; only the stored progress and
    // the randomizing flag are brought up to date.
    if (!LevelManager::IsInstanced()) LoadSpecificLevel(saved.lastLevel, saved.fakeLevel);
}

// A scene named by the slot wins, and the pool is used only for a slot without one. Both a missing
// slot and an empty pool give "", which callers treat as nothing to load.
std::string GameManager::SceneOf(const Position& to, const Position& from) const {
    const ChapterSlot* slot = CP::SlotAt(chapterDB, to);
    if (!slot) return "";
    if (!slot->LevelScene.empty()) return slot->LevelScene;
    const std::vector<std::string>& pool = chapterDB.RandomLevelsPool;
    const int size = static_cast<int>(pool.size());
    if (size == 0) return "";
    int i = platform::Random::RangeInt(0, size);
    if (pool[static_cast<size_t>(i)] == from.lastLevel) {
        if (debugLevelManagement) platform::Log::Info("Would repeat random level");
        // Steps to the following entry, wrapping at the end: in a pool of 3, a repeat at index 2
        // becomes index 0. A pool with one entry yields that entry again.
        i = i + 1 < size ? i + 1 : 0;
    }
    return pool[static_cast<size_t>(i)];
}

// What counts as valid depends on the slot: a named scene must match exactly, while a slot that
// draws accepts any member of the pool, since the earlier draw cannot be worked out again.
std::string GameManager::ValidLastLevel(const Position& saved) const {
    const ChapterSlot* slot = CP::SlotAt(chapterDB, saved);
    if (!slot) return saved.lastLevel;  // a database with nothing to play
    const std::vector<std::string>& pool = chapterDB.RandomLevelsPool;
    std::string why;
    if (!slot->LevelScene.empty()) {
        if (saved.lastLevel == slot->LevelScene) return saved.lastLevel;
        why = "is not the level of " +
              (walk_.shape().Randomizing(saved.chapter) ? std::string("the looping chapter")
                                                        : "chapter " + std::to_string(saved.chapter)) +
              " slot " + std::to_string(saved.slot);
    } else {
        if (std::find(pool.begin(), pool.end(), saved.lastLevel) != pool.end()) return saved.lastLevel;
        // With no pool there is nothing to draw as a replacement, so the stored name is kept,
        // without a warning.
        if (pool.empty()) return saved.lastLevel;
        why = "is not a level of the random levels pool";
    }
    // Passing saved as both positions does not trigger the repeat step, because a name that
    // reaches this line for a drawing slot is not in the pool.
    const std::string valid = SceneOf(saved, saved);
    StoredValue::Warn(CP::kLastLevelKey, StoredValue::Quoted(saved.lastLevel), why,
                      StoredValue::Quoted(valid));
    return valid;
}

// Listeners hear of the load before it starts. They are also told when the name is empty, although
// no scene is loaded then.
void GameManager::LoadSpecificLevel(const std::string& scene, int fakeLevel) {
    OnLoadingScene.Raise(scene, fakeLevel);
    if (debugAnalytics) platform::Log::Info("GM - loading first scene");
    if (scene.empty()) return;
    world()->LoadScene(scene);
}

void GameManager::BankNextLevel() {
    if (GameManager* gm = instance.Get()) gm->walk_.BankNext();
}

void GameManager::LoadNextLevel() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    // A chapter without that slot, or an empty slot with nothing to draw
    // from, leaves nothing to load.
    const std::optional<Position> next = gm->walk_.TakeNext();
    if (!next) return;
    gm->randomizing = gm->walk_.shape().Randomizing(next->chapter);
    // A reference into next, which lives until the function returns.
    const std::string& scene = next->lastLevel;
    if (gm->debugLevelManagement) platform::Log::Info(CP::LoadingLine(gm->randomizing, *next, scene));
    OnLoadingScene.Raise(scene, next->fakeLevel);
    if (gm->debugAnalytics) platform::Log::Info("GM - loading scene " + scene);
    gm->world()->LoadScene(scene);
}

void GameManager::ResetLevel() { CP::ReloadActiveScene(OnSceneReset, PlayedPosition().fakeLevel); }

}  // namespace Gloopa::MultisceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MultisceneLevelManagement::GameManager, "MultisceneLevelManagement.GameManager") {
    using G = Gloopa::MultisceneLevelManagement::GameManager;
    t.Field("chapterDB", &G::chapterDB);
    t.Field("cameraAndBackground", &G::cameraAndBackground);
    t.Field("debugLevelManagement", &G::debugLevelManagement);
    t.Field("debugAnalytics", &G::debugAnalytics);
    t.Field("randomizing", &G::randomizing);
}
