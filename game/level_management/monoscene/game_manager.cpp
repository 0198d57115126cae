#include "game/level_management/monoscene/game_manager.h"

#include "game/level_management/monoscene/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MonosceneLevelManagement {

namespace CP = ChapterProgress;

using ChapterProgress::ChapterAt;

const ChapterDB& GameManager::GetChapterDB() {
    static const ChapterDB empty;
    return instance.Get() ? instance.Get()->chapterDB : empty;
}

const Chapter* GameManager::CurrentChapterData() {
    return ChapterAt(GetChapterDB(), Randomizing(), CurrentChapter());
}

const LevelDesign* GameManager::CurrentLevelDesign() {
    const Chapter* c = CurrentChapterData();
    const int slot = CurrentChapterLevel();
    if (!c || slot < 0 || slot >= c->SlotCount()) return nullptr;
    return &c->ChapterSlots[static_cast<size_t>(slot)].levelDesign;
}

std::string GameManager::DesignName() {
    const LevelDesign* d = CurrentLevelDesign();
    return d ? d->name : std::string();
}

void GameManager::Awake() {
    OnInitialization.Raise();
    if (GameManager* earlier = instance.Get(); earlier && earlier != this)
        world()->Destroy(earlier->gameObject());
    instance.Reset(this);
    world()->DontDestroyOnLoad(gameObject());
    if (platform::SceneObject* cam = cameraAndBackground.Get()) cam->SetActive(!LevelManager::IsInstanced());
    if (FakeLevel() == NotFound) CP::SetFakeLevel(1);
    if (CurrentChapter() != NotFound && CurrentChapterLevel() != NotFound) {
        if (CurrentChapter() >= chapterDB.ChapterCount()) randomizing = true;
    } else {
        CP::SetCurrentChapter(0);
        CP::SetCurrentChapterLevel(0);
    }
    LoadSpecificLevel("Level " + std::to_string(CurrentChapterLevel()));
}

void GameManager::LoadSpecificLevel(const std::string& name) {
    OnLoadingScene.Raise(name, FakeLevel());
    if (debugLevelManagement) platform::Log::Info(CP::LoadingLine(randomizing, DesignName()));
    world()->LoadScene(kLevelScene);
}

void GameManager::LoadNextLevel() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    const ChapterDB& db = gm->chapterDB;
    const Chapter* leaving = ChapterAt(db, gm->randomizing, CurrentChapter());
    if (!leaving) return;
    CP::StepToNextSlot(leaving->SlotCount(), db.ChapterCount(), gm->randomizing);
    CP::SetFakeLevel(FakeLevel() + 1);
    const std::string name = DesignName();
    if (gm->debugLevelManagement) platform::Log::Info(CP::LoadingLine(gm->randomizing, name));
    // No scene per slot here: the event carries the design's name.
    OnLoadingScene.Raise(name, FakeLevel());
    gm->world()->LoadScene(kLevelScene);
}

void GameManager::ResetLevel() { CP::ReloadActiveScene(OnSceneReset); }

}  // namespace Gloopa::MonosceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MonosceneLevelManagement::GameManager, "MonosceneLevelManagement.GameManager") {
    using G = Gloopa::MonosceneLevelManagement::GameManager;
    t.Field("chapterDB", &G::chapterDB);
    t.Field("cameraAndBackground", &G::cameraAndBackground);
    t.Field("debugLevelManagement", &G::debugLevelManagement);
    t.Field("randomizing", &G::randomizing);
}
