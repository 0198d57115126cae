#include "game/level_management/chapter_progress.h"

#include "platform/core/prefs.h"

namespace Gloopa::ChapterProgress {

using platform::PreferenceStore;

int CurrentChapter() { return PreferenceStore::GetInt(kCurrentChapterKey, NotFound); }
int CurrentChapterLevel() { return PreferenceStore::GetInt(kCurrentChapterLevelKey, NotFound); }
int FakeLevel() { return PreferenceStore::GetInt(kFakeLevelKey, NotFound); }
std::string LastLevel() { return PreferenceStore::GetString(kLastLevelKey, NotFoundStr); }
void SetCurrentChapter(int v) { PreferenceStore::SetInt(kCurrentChapterKey, v); }
void SetCurrentChapterLevel(int v) { PreferenceStore::SetInt(kCurrentChapterLevelKey, v); }
void SetFakeLevel(int v) { PreferenceStore::SetInt(kFakeLevelKey, v); }
void SetLastLevel(const std::string& v) { PreferenceStore::SetString(kLastLevelKey, v); }

int StepToNextSlot(int slotCount, int chapterCount, bool& randomizing) {
    int slot = CurrentChapterLevel() + 1;
    if (slot >= slotCount) {
        slot = 0;
        if (!randomizing) {
            const int chapter = CurrentChapter() + 1;
            SetCurrentChapter(chapter);
            if (chapter >= chapterCount) randomizing = true;
        }
    }
    SetCurrentChapterLevel(slot);
    return slot;
}

std::string LoadingLine(bool randomizing, const std::string& name) {
    const std::string prefix =
        randomizing ? std::string("Random")
                    : std::to_string(CurrentChapterLevel()) + "-" + std::to_string(CurrentChapter());
    return prefix + " (" + name + ")(Fake Level " + std::to_string(FakeLevel()) + ") being loaded";
}

}  // namespace Gloopa::ChapterProgress
