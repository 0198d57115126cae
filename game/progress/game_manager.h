#pragma once
// Level progression: which level scene is played, the saved counters
// ("CurrentLevel", "ActualCurrentLevel") and the replay phase once every
// authored level has been played, where random authored levels are loaded
// while the shown level number goes on counting. One manager lives for the
// whole run (it survives scene loads); everything else reaches it through its
// static members.
#include <functional>
#include <string>

#include "game/progress/chapter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace platform {
class Scene;
enum class LoadSceneMode;
}  // namespace platform

namespace Gloopa {

class GameManager : public platform::Component {
  public:
    /// Raised once per run when the surviving manager is created, before it
    /// reads the store.
    static inline platform::Event<> OnInitialization{"GameManager.OnInitialization"};
    /// Raised once per run at the end of the manager's creation: the scene
    /// active at creation and LevelCount.
    static inline platform::Event<std::string, int> OnLoadingScene{"GameManager.OnLoadingScene"};

    // --- Authored ------------------------------------------------------------
    bool uniqueScene = false;
    std::string uniqueSceneName;
    int firstRandomLevel = 1;
    /// Levels per virtual chapter past the authored ones (below 1 counts as 1).
    int qtyOfLevelsInRandomChapters = 5;
    AllChapters allChapters;

    // --- Static state ------------------------------------------------------------
    static inline platform::Ref<GameManager> Instance;
    static inline bool FirstLevelInSession = true;
    static inline int CurrentLevel = 0;
    static inline int LevelCount = 1;
    static inline int ActualCurrentLevel = 1;

    static constexpr const char* kCurrentLevelKey = "CurrentLevel";
    static constexpr const char* kActualCurrentLevelKey = "ActualCurrentLevel";

    // --- Operations ------------------------------------------------------------
    /// Chooses, stores and loads a level; 0 stands for the level after CurrentLevel.
    static void LoadLevel(int level, bool firstLevel);
    /// Reloads the scene being played; counters and store untouched.
    static void RestartLevel();
    static void ResetGame();
    /// Stores the counters without loading a scene.
    static void SaveLevel();
    /// Chooses and stores the level after CurrentLevel without loading it (a
    /// win banks its advance with its coins); the next LoadLevel(0, ...) then
    /// loads that level instead of advancing again. Once per banked advance.
    static void BankNextLevel();
    static int GetChapterNumber(int levelNumber);
    static int GetChapterNumber();
    static int GetLevelIndexInChapter(int levelNumber);
    static int GetLevelIndexInChapter();
    static int GetCurrentChapterLevelCount();

    /// Builds a level template by name into the active scene (at the template's
    /// own pose, no parent). Unset: the project's asset database builds it.
    using TemplateSpawner = std::function<platform::SceneObject*(const std::string& templateName)>;
    static inline TemplateSpawner SpawnLevelTemplate;

    /// Puts every static back to its program-start value (tests only).
    static void ResetStaticsForTests();

    void Awake() override;
    void OnDestroy() override;

  private:
    static int GetRandomRealLevel();
    /// The stored counters made valid (one warning, and saved so, when not).
    static int StoredCurrentLevel();
    static int StoredActualLevel();
    /// Steps 2-5 of LoadLevel: the level index to load, counters stored.
    static int ChooseAndStore(int level, bool resumeStored);
    static void LoadChosen(int level);
    static inline int bankedLevel_ = -1;
    void OnSceneLoaded(platform::Scene* scene, platform::LoadSceneMode mode);
    platform::Subscription sub_;
    bool skipCreationScene_ = false;
    std::string creationSceneName_;
};

}  // namespace Gloopa
