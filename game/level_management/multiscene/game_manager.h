#pragma once
// Manager of the scene-per-level chapter flow. It lives in the boot scene
// "Game", survives scene loads, and walks the chapter database: it loads the
// level scene of the current slot, advances to the next slot (past the last
// chapter it plays the looping chapter forever, its empty slots drawing from
// the random levels pool), and reloads the level being played. The shown level
// number, the fake level, counts every level loaded. The newest manager wins.
#include <string>

#include "game/level_management/chapter_progress.h"
#include "game/level_management/multiscene/chapter_db.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MultisceneLevelManagement {

class GameManager : public platform::Component {
  public:
    static inline platform::Event<> OnInitialization{
        "MultisceneLevelManagement.GameManager.OnInitialization"};
    /// Before each level scene load: the scene and the fake level.
    static inline platform::Event<std::string, int> OnLoadingScene{
        "MultisceneLevelManagement.GameManager.OnLoadingScene"};
    /// Declared for listeners; never raised.
    static inline platform::Event<std::string, int> OnLoadingFirstScene{
        "MultisceneLevelManagement.GameManager.OnLoadingFirstScene"};
    /// Before the level scene is reloaded: the active scene and the fake level.
    static inline platform::Event<std::string, int> OnSceneReset{
        "MultisceneLevelManagement.GameManager.OnSceneReset"};

    static constexpr int NotFound = ChapterProgress::NotFound;
    static constexpr const char* NotFoundStr = ChapterProgress::NotFoundStr;

    // --- Authored ------------------------------------------------------------
    ChapterDB chapterDB;
    /// Camera and background of "Game": on only while "Game" is played on its own.
    platform::Ref<platform::SceneObject> cameraAndBackground;
    bool debugLevelManagement = false;
    bool debugAnalytics = false;
    /// Past the last chapter: the looping chapter is played.
    bool randomizing = false;

    // --- Stored progress (absent keys read NotFound / NotFoundStr) -----------
    static int CurrentChapter() { return ChapterProgress::CurrentChapter(); }
    static int CurrentChapterLevel() { return ChapterProgress::CurrentChapterLevel(); }
    static int FakeLevel() { return ChapterProgress::FakeLevel(); }
    static std::string LastLevel() { return ChapterProgress::LastLevel(); }

    static bool IsInstanced() { return instance.Get() != nullptr; }
    static bool Randomizing() { return instance.Get() && instance.Get()->randomizing; }
    /// The live manager's database (empty when there is none).
    static const ChapterDB& GetChapterDB();
    static bool IsTutorialLevel() { return PlayedPosition().fakeLevel == 1; }
    /// The position of the level being played. Once a win has saved its
    /// advance this stays on the won level until the next one is loaded.
    static ChapterProgress::Position PlayedPosition();
    /// The slot being played, or null when there is none.
    static const ChapterSlot* CurrentLevelInfo();
    /// The chapter being played (the looping one while randomizing), or null.
    static const Chapter* CurrentChapterData();

    /// Saves the advance to the next slot now, in one commit with whatever the
    /// caller's open group writes (a win's coins); the next level then loads
    /// what was saved. Once per level played.
    static void BankNextLevel();
    /// Loads the next slot's scene: the one a win saved, else advances now.
    static void LoadNextLevel();
    /// Reloads the active scene; nothing stored changes.
    static void ResetLevel();

    void Awake() override;

  private:
    void LoadSpecificLevel(const std::string& scene, int fakeLevel);
    /// The level scene of a position (an empty slot draws from the pool, not
    /// repeating the level left); "" when there is none.
    std::string SceneOf(const ChapterProgress::Position& to, const ChapterProgress::Position& from) const;
    /// The stored last level when it is the level of the saved slot, else
    /// that slot's level (one warning).
    std::string ValidLastLevel(const ChapterProgress::Position& saved) const;
    ChapterProgress::ChapterWalk walk_;
    static inline platform::Ref<GameManager> instance;
};

}  // namespace Gloopa::MultisceneLevelManagement
