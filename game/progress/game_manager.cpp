#include "game/progress/game_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "game/progress/level.h"
#include "game/progress/stored_value.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/world.h"

namespace Gloopa {

using platform::PreferenceStore;

namespace {

// A chapter size below 1 would make the virtual-chapter walk endless.
int RandomChapterSize(const GameManager* gm) { return gm ? std::max(1, gm->qtyOfLevelsInRandomChapters) : 1; }

struct ChapterPosition {
    int chapter = 0;
    int index = 0;
};

ChapterPosition Walk(int n) {
    ChapterPosition p;
    const GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        for (const Chapter& c : gm->allChapters.chapters) {
            if (n < c.LevelCount()) return {p.chapter, std::max(0, n)};
            n -= c.LevelCount();
            ++p.chapter;
        }
    }
    const int size = RandomChapterSize(gm);
    if (n >= size) {
        const int chapters = n / size;
        p.chapter += chapters;
        n -= chapters * size;
    }
    p.index = std::max(0, n);
    return p;
}

std::string ActiveSceneName() {
    platform::World* w = platform::World::Current();
    platform::Scene* s = w ? w->ActiveScene() : nullptr;
    return s ? s->name() : std::string();
}

// Set while the manager's creation asks for a scene: the notification of the
// scene it was created in then needs no level of its own.
bool gLoadRequested = false;

void Load(const std::string& scene) {
    gLoadRequested = true;
    if (platform::World* w = platform::World::Current()) w->LoadScene(scene);
}

}  // namespace

void GameManager::Awake() {
    if (GameManager* other = Instance.Get(); other && other != this) {
        platform::World::Current()->Destroy(this);
        return;
    }
    Instance.Reset(this);
    OnInitialization.Raise();
    world()->DontDestroyOnLoad(gameObject());
    LevelCount = allChapters.GetLevelCount();
    CurrentLevel = StoredCurrentLevel();
    const std::string sceneName = ActiveSceneName();
    creationSceneName_ = sceneName;
    gLoadRequested = false;

    if (uniqueScene) {
        ActualCurrentLevel = StoredActualLevel();
        if (sceneName != uniqueSceneName) Load(uniqueSceneName);
    } else if (sceneName.rfind("Level", 0) != 0) {
        LoadLevel(CurrentLevel, FirstLevelInSession);
    } else {
        std::string rest = sceneName;
        for (size_t at; (at = rest.find("Level")) != std::string::npos;) rest.erase(at, 5);
        int number = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (ec == std::errc() && end == rest.data() + rest.size() && !rest.empty())
            ActualCurrentLevel = number;  // as written: 5 for "Level5"
        else
            platform::Log::Warning("Error finding actual level loaded");
    }

    skipCreationScene_ = gLoadRequested;
    OnLoadingScene.Raise(sceneName, LevelCount);
    sub_ = world()->sceneLoaded.Subscribe(this, &GameManager::OnSceneLoaded);
}

void GameManager::OnDestroy() { sub_.Reset(); }

void GameManager::LoadLevel(int level, bool firstLevel) {
    if (!firstLevel) FirstLevelInSession = false;
    if (level == 0 && bankedLevel_ >= 0) {
        // The advance was stored with the win's coins: load that level only.
        const int banked = bankedLevel_;
        bankedLevel_ = -1;
        LoadChosen(banked);
        return;
    }
    bankedLevel_ = -1;
    LoadChosen(ChooseAndStore(level, firstLevel));
}

void GameManager::BankNextLevel() {
    if (bankedLevel_ >= 0) return;  // a level replayed after its win advances once
    bankedLevel_ = ChooseAndStore(0, false);
}

int GameManager::StoredCurrentLevel() {
    if (!PreferenceStore::HasKey(kCurrentLevelKey)) return 0;
    const int stored = PreferenceStore::GetInt(kCurrentLevelKey, 0);
    const int valid = StoredValue::Clamp(kCurrentLevelKey, stored, 0, INT_MAX, "is not a level counter");
    if (valid != stored) PreferenceStore::SetInt(kCurrentLevelKey, valid);  // warned once, then saved so
    return valid;
}

int GameManager::StoredActualLevel() {
    if (!PreferenceStore::HasKey(kActualCurrentLevelKey)) return 0;
    const int stored = PreferenceStore::GetInt(kActualCurrentLevelKey, 0);
    const int last = std::max(0, LevelCount - 1);
    const int valid =
        StoredValue::Clamp(kActualCurrentLevelKey, stored, 0, last,
                           "is not a level index (there are " + std::to_string(LevelCount) + ")");
    if (valid != stored) PreferenceStore::SetInt(kActualCurrentLevelKey, valid);
    return valid;
}

int GameManager::ChooseAndStore(int level, bool resumeStored) {
    if (level == 0) level = platform::SaturatingAdd(CurrentLevel, 1);
    if (level < LevelCount) {
        CurrentLevel = level;
    } else {
        CurrentLevel = platform::SaturatingAdd(CurrentLevel, 1);
        if (resumeStored && PreferenceStore::HasKey(kActualCurrentLevelKey))
            level = StoredActualLevel();
        else
            level = GetRandomRealLevel();
    }
    ActualCurrentLevel = level;
    // Both counters are one commit.
    platform::PrefsTransaction one;
    PreferenceStore::SetInt(kActualCurrentLevelKey, ActualCurrentLevel);
    PreferenceStore::SetInt(kCurrentLevelKey, CurrentLevel);
    return level;
}

void GameManager::LoadChosen(int level) {
    const GameManager* gm = Instance.Get();
    if (gm && gm->uniqueScene)
        Load(gm->uniqueSceneName);
    else
        Load("Level" + std::to_string(level + 1));
}

void GameManager::RestartLevel() {
    FirstLevelInSession = false;
    Load(ActiveSceneName());
}

void GameManager::ResetGame() { LoadLevel(1, false); }

void GameManager::SaveLevel() {
    platform::PrefsTransaction one;
    PreferenceStore::SetInt(kCurrentLevelKey, CurrentLevel);
    ActualCurrentLevel = CurrentLevel < LevelCount ? CurrentLevel : GetRandomRealLevel();
    PreferenceStore::SetInt(kActualCurrentLevelKey, ActualCurrentLevel);
}

int GameManager::GetRandomRealLevel() {
    if (LevelCount == 1) return 1;
    const GameManager* gm = Instance.Get();
    const int lo = gm ? gm->firstRandomLevel : 1;
    const int hi = LevelCount;
    // With fewer than two candidates the redraw could never end: the only
    // candidate (or the lowest authored index) is played again instead.
    if (hi - lo < 2) return std::clamp(lo, 0, std::max(0, hi - 1));
    int draw = platform::Random::RangeInt(lo, hi);
    while (draw == ActualCurrentLevel) draw = platform::Random::RangeInt(lo, hi);
    return draw;
}

int GameManager::GetChapterNumber(int levelNumber) { return Walk(levelNumber).chapter; }
int GameManager::GetChapterNumber() { return GetChapterNumber(CurrentLevel); }
int GameManager::GetLevelIndexInChapter(int levelNumber) { return Walk(levelNumber).index; }
int GameManager::GetLevelIndexInChapter() { return GetLevelIndexInChapter(CurrentLevel); }

int GameManager::GetCurrentChapterLevelCount() {
    const int c = GetChapterNumber(CurrentLevel);
    const GameManager* gm = Instance.Get();
    if (gm && c < gm->allChapters.ChapterCount())
        return gm->allChapters.chapters[static_cast<size_t>(c)].LevelCount();
    return RandomChapterSize(gm);
}

void GameManager::OnSceneLoaded(platform::Scene* scene, platform::LoadSceneMode) {
    if (skipCreationScene_) {
        // The scene the manager was made in is about to be replaced by the
        // level just requested, so it needs no level of its own. Its
        // notification, if it comes at all, is the first one (same load as
        // the manager's Awake); a manager made outside a load never gets one,
        // and the requested scene always has another name. Matching by name
        // also keeps a freed scene's address from being mistaken for it.
        skipCreationScene_ = false;
        if (scene && scene->name() == creationSceneName_) return;
    }
    // A scene that failed to load was reported by the loader; placing the
    // level's template again would only repeat that fault.
    if (scene && !scene->loadError().empty()) return;
    for (Level* l : world()->FindObjectsOfType<Level>())
        if (l->isActiveAndEnabled()) return;
    const ChapterPosition p = Walk(ActualCurrentLevel);
    if (p.chapter < 0 || p.chapter >= allChapters.ChapterCount()) return;
    const Chapter& c = allChapters.chapters[static_cast<size_t>(p.chapter)];
    if (p.index >= c.LevelCount()) return;
    const std::string& name = c.levels[static_cast<size_t>(p.index)];
    if (SpawnLevelTemplate) {
        SpawnLevelTemplate(name);
        return;
    }
    // The loader logs what went wrong with the file.
    platform::Assets().InstantiateTemplate(*world(), name);
}

void GameManager::ResetStaticsForTests() {
    Instance.Reset();
    FirstLevelInSession = true;
    CurrentLevel = 0;
    LevelCount = 1;
    ActualCurrentLevel = 1;
    bankedLevel_ = -1;
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::GameManager, "GameManager") {
    t.Field("uniqueScene", &Gloopa::GameManager::uniqueScene);
    t.Field("uniqueSceneName", &Gloopa::GameManager::uniqueSceneName);
    t.Field("firstRandomLevel", &Gloopa::GameManager::firstRandomLevel);
    t.Field("qtyOfLevelsInRandomChapters", &Gloopa::GameManager::qtyOfLevelsInRandomChapters);
    t.Field("allChapters", &Gloopa::GameManager::allChapters);
}
