#pragma once
// Manager of the single-scene chapter flow, in the boot scene "GameMono". It
// walks the same chapters, looping chapter and stored keys as the
// scene-per-level flow, but every level is played in the one scene
// "LevelMono", which builds the level from the current slot's design. The
// looping chapter is played in slot order. The newest manager wins.
#include <string>

#include "game/level_management/chapter_progress.h"
#include "game/level_management/monoscene/chapter_db.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MonosceneLevelManagement {

class GameManager : public platform::Component {
  public:
    static inline platform::Event<> OnInitialization{"MonosceneLevelManagement.GameManager.OnInitialization"};
    /// Before each load of "LevelMono": the level's name and the fake level.
    static inline platform::Event<std::string, int> OnLoadingScene{
        "MonosceneLevelManagement.GameManager.OnLoadingScene"};
    /// Declared for listeners; never raised.
    static inline platform::Event<std::string, int> OnLoadingFirstScene{
        "MonosceneLevelManagement.GameManager.OnLoadingFirstScene"};
    static inline platform::Event<std::string, int> OnSceneReset{
        "MonosceneLevelManagement.GameManager.OnSceneReset"};

    static constexpr int NotFound = ChapterProgress::NotFound;
    static constexpr const char* NotFoundStr = ChapterProgress::NotFoundStr;
    /// The one scene every level is played in.
    static constexpr const char* kLevelScene = "LevelMono";

    ChapterDB chapterDB;
    /// Camera and background of "GameMono": on only while it is played on its own.
    platform::Ref<platform::SceneObject> cameraAndBackground;
    bool debugLevelManagement = false;
    bool randomizing = false;

    static int CurrentChapter() { return ChapterProgress::CurrentChapter(); }
    static int CurrentChapterLevel() { return ChapterProgress::CurrentChapterLevel(); }
    static int FakeLevel() { return ChapterProgress::FakeLevel(); }
    /// Kept for the shared key; this flow never writes it.
    static std::string LastLevel() { return ChapterProgress::LastLevel(); }

    static bool IsInstanced() { return instance.Get() != nullptr; }
    static bool Randomizing() { return instance.Get() && instance.Get()->randomizing; }
    static const ChapterDB& GetChapterDB();
    static bool IsTutorialLevel() { return PlayedPosition().fakeLevel == 1; }
    /// The position of the level being played. Once a win has saved its
    /// advance this stays on the won level until the next one is loaded.
    static ChapterProgress::Position PlayedPosition();
    /// The design of the slot being played, or null when there is none.
    static const LevelDesign* CurrentLevelDesign();
    /// The chapter being played (the looping one while randomizing), or null.
    static const Chapter* CurrentChapterData();

    /// Saves the advance to the next slot now, in one commit with whatever the
    /// caller's open group writes (a win's coins); the next level then loads
    /// what was saved. Once per level played.
    static void BankNextLevel();
    /// Loads the next slot's level: the one a win saved, else advances now.
    static void LoadNextLevel();
    static void ResetLevel();

    void Awake() override;

  private:
    void LoadSpecificLevel(const std::string& name);
    static std::string DesignName();
    ChapterProgress::ChapterWalk walk_;
    static inline platform::Ref<GameManager> instance;
};

}  // namespace Gloopa::MonosceneLevelManagement
