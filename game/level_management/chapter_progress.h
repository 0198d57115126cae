#pragma once
// The progress both chapter flows keep in the preference store (the same keys
// in both), read with the absent values below when a key is missing, and the
// step from one chapter slot to the next that both flows take on an advance.
#include <string>

#include "platform/core/world.h"

namespace Gloopa::ChapterProgress {

/// What an absent int key reads as.
inline constexpr int NotFound = -1;
/// What an absent string key reads as.
inline constexpr const char* NotFoundStr = "";

inline constexpr const char* kCurrentChapterKey = "CurrentChapter";
inline constexpr const char* kCurrentChapterLevelKey = "CurrentChapterLevel";
inline constexpr const char* kFakeLevelKey = "FakeLevel";
inline constexpr const char* kLastLevelKey = "LastLevel";

int CurrentChapter();
int CurrentChapterLevel();
int FakeLevel();
std::string LastLevel();
void SetCurrentChapter(int v);
void SetCurrentChapterLevel(int v);
void SetFakeLevel(int v);
void SetLastLevel(const std::string& v);

/// Moves to the slot after the current one and stores chapter and slot:
/// within the chapter while it has slots left, else slot 0 of the next chapter
/// (turning `randomizing` on past the last one); while randomizing the looping
/// chapter wraps to its first slot. `slotCount` is the size of the chapter
/// being left. Returns the new slot index.
int StepToNextSlot(int slotCount, int chapterCount, bool& randomizing);

/// "<slot>-<chapter> (<name>)(Fake Level <n>) being loaded", with "Random" as
/// the prefix while randomizing.
std::string LoadingLine(bool randomizing, const std::string& name);

/// The chapter being played: the looping one while randomizing, else chapter
/// `chapter` of the database (null when there is no such chapter).
template <class DB>
auto ChapterAt(const DB& db, bool randomizing, int chapter) -> decltype(&db.FinalLoopingChapter) {
    if (randomizing) return &db.FinalLoopingChapter;
    if (chapter < 0 || chapter >= static_cast<int>(db.Chapters.size())) return nullptr;
    return &db.Chapters[static_cast<size_t>(chapter)];
}

/// Reloads the active scene by its name, announcing it first through `onReset`
/// (with the fake level) when anyone listens. Nothing stored changes.
template <class ResetEvent>
void ReloadActiveScene(ResetEvent& onReset) {
    platform::World* w = platform::World::Current();
    platform::Scene* active = w ? w->ActiveScene() : nullptr;
    if (!active) return;
    const std::string name = active->name();
    if (onReset.ListenerCount() > 0) onReset.Raise(name, FakeLevel());
    w->LoadScene(name);
}

}  // namespace Gloopa::ChapterProgress
