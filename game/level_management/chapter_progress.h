#pragma once
// The progress both chapter flows keep in the preference store (the same keys
// in both), read with the absent values below when a key is missing, and the
// step from one chapter slot to the next that both flows take on an advance.
#include <string>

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

}  // namespace Gloopa::ChapterProgress
