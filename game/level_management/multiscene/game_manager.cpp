#include "game/level_management/multiscene/game_manager.h"

#include "game/level_management/multiscene/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MultisceneLevelManagement {

namespace CP = ChapterProgress;

using ChapterProgress::ChapterAt;

const ChapterDB& GameManager::GetChapterDB() {
    static const ChapterDB empty;
    return instance.Get() ? instance.Get()->chapterDB : empty;
}

const Chapter* GameManager::CurrentChapterData() {
    return ChapterAt(GetChapterDB(), Randomizing(), CurrentChapter());
}

const ChapterSlot* GameManager::CurrentLevelInfo() {
    const Chapter* c = CurrentChapterData();
    const int slot = CurrentChapterLevel();
    if (!c || slot < 0 || slot >= c->SlotCount()) return nullptr;
    return &c->ChapterSlots[static_cast<size_t>(slot)];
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

    if (FakeLevel() == NotFound) CP::SetFakeLevel(1);
    if (CurrentChapter() == NotFound || CurrentChapterLevel() == NotFound || LastLevel().empty()) {
        CP::SetCurrentChapter(0);
        CP::SetCurrentChapterLevel(0);
        if (LevelManager::IsInstanced()) return;  // the run began in a level scene
        if (chapterDB.Chapters.empty() || chapterDB.Chapters[0].ChapterSlots.empty()) return;
        LoadSpecificLevel(chapterDB.Chapters[0].ChapterSlots[0].LevelScene);
        return;
    }
    if (CurrentChapter() >= chapterDB.ChapterCount()) randomizing = true;
    if (!LevelManager::IsInstanced()) LoadSpecificLevel(LastLevel());
}

void GameManager::LoadSpecificLevel(const std::string& scene) {
    OnLoadingScene.Raise(scene, FakeLevel());
    if (debugAnalytics) platform::Log::Info("GM - loading first scene");
    if (scene.empty()) return;
    world()->LoadScene(scene);
}

void GameManager::LoadNextLevel() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    const ChapterDB& db = gm->chapterDB;
    const Chapter* leaving = ChapterAt(db, gm->randomizing, CurrentChapter());
    if (!leaving) return;
    const int slot = CP::StepToNextSlot(leaving->SlotCount(), db.ChapterCount(), gm->randomizing);
    const Chapter* chapter = ChapterAt(db, gm->randomizing, CurrentChapter());
    // A chapter without that slot, or an empty slot with nothing to draw
    // from, leaves nothing to load.
    if (!chapter || slot >= chapter->SlotCount()) return;
    std::string scene = chapter->ChapterSlots[static_cast<size_t>(slot)].LevelScene;
    if (scene.empty()) {
        const int size = static_cast<int>(db.RandomLevelsPool.size());
        if (size == 0) return;
        int i = platform::Random::RangeInt(0, size);
        if (db.RandomLevelsPool[static_cast<size_t>(i)] == LastLevel()) {
            if (gm->debugLevelManagement) platform::Log::Info("Would repeat random level");
            i = i + 1 < size ? i + 1 : 0;
        }
        scene = db.RandomLevelsPool[static_cast<size_t>(i)];
    }
    CP::SetLastLevel(scene);
    CP::SetFakeLevel(FakeLevel() + 1);
    if (gm->debugLevelManagement) platform::Log::Info(CP::LoadingLine(gm->randomizing, scene));
    OnLoadingScene.Raise(scene, FakeLevel());
    if (gm->debugAnalytics) platform::Log::Info("GM - loading scene " + scene);
    gm->world()->LoadScene(scene);
}

void GameManager::ResetLevel() { CP::ReloadActiveScene(OnSceneReset); }

}  // namespace Gloopa::MultisceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MultisceneLevelManagement::GameManager, "MultisceneLevelManagement.GameManager") {
    using G = Gloopa::MultisceneLevelManagement::GameManager;
    t.Field("chapterDB", &G::chapterDB);
    t.Field("cameraAndBackground", &G::cameraAndBackground);
    t.Field("debugLevelManagement", &G::debugLevelManagement);
    t.Field("debugAnalytics", &G::debugAnalytics);
    t.Field("randomizing", &G::randomizing);
}
