/*
 * Reads the saved place in the chapters, repairs it against the slots the data has, and moves it
 * forward one level at a time. ChapterWalk ties this together: a win stores the next position and
 * keeps the old one in memory as the level on screen, and asking for the next level drops that
 * memory. Setup must come first, since the shape it passes decides which positions are valid.
 */
#include "game/level_management/chapter_progress.h"

#include <climits>

#include "game/progress/stored_value.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"
#include "platform/core/saturating.h"

namespace Gloopa::ChapterProgress {

using platform::PreferenceStore;

int CurrentChapter() { return PreferenceStore::GetInt(kCurrentChapterKey, NotFound); }
int CurrentChapterLevel() { return PreferenceStore::GetInt(kCurrentChapterLevelKey, NotFound); }
int FakeLevel() { return PreferenceStore::GetInt(kFakeLevelKey, NotFound); }
std::string LastLevel() { return PreferenceStore::GetString(kLastLevelKey, NotFoundStr); }

// Chapter indexes run one past the list: with 3 chapters, 0 to 2 are listed and 3 or more means
// the looping one.
int WalkShape::SlotsAt(int chapter) const {
    if (chapter < 0) return 0;
    if (chapter >= ChapterCount()) return loopingSlots;
    return chapterSlots[static_cast<size_t>(chapter)];
}

namespace {

std::string ChapterName(const WalkShape& shape, int chapter) {
    return shape.Randomizing(chapter) ? std::string("the looping chapter")
                                      : "chapter " + std::to_string(chapter);
}

/// The chapter with slots nearest to `chapter` (the later one on a tie; the
/// looping chapter counts as the one past the last), or `chapter` when none has.
int NearestChapterWithSlots(const WalkShape& shape, int chapter) {
    // For slots {3, 0, 2}, chapter 1 finds chapter 2 at distance 1 before it looks at chapter 0. A
    // distance up to the count reaches from either end to the other.
    const int count = shape.ChapterCount();
    for (int d = 1; d <= count; ++d) {
        if (chapter + d <= count && shape.SlotsAt(chapter + d) > 0) return chapter + d;
        if (chapter - d >= 0 && shape.SlotsAt(chapter - d) > 0) return chapter - d;
    }
    return chapter;
}

}  // namespace

Position ReadValid(const WalkShape& shape) {
    namespace SV = StoredValue;
    Position p;
    const int count = shape.ChapterCount();
    if (PreferenceStore::HasKey(kCurrentChapterKey)) {
        p.chapter =
            SV::Clamp(kCurrentChapterKey, CurrentChapter(), 0, count,
                      "is not a chapter (there are " + std::to_string(count) + ", then the looping one)");
        // The chapter is settled before the slot, whose limit depends on it: with slots {3, 0, 2},
        // a stored chapter 1 and slot 4 become chapter 2 and slot 1.
        if (shape.SlotsAt(p.chapter) == 0) {
            const int nearest = NearestChapterWithSlots(shape, p.chapter);
            if (nearest != p.chapter) {
                SV::Warn(kCurrentChapterKey, std::to_string(p.chapter), "is a chapter without slots",
                         std::to_string(nearest));
                p.chapter = nearest;
            }
        }
    }
    const int slots = shape.SlotsAt(p.chapter);
    // Without slots the upper limit would be -1, below the lower one, so the slot stays 0.
    if (PreferenceStore::HasKey(kCurrentChapterLevelKey) && slots > 0) {
        p.slot = SV::Clamp(
            kCurrentChapterLevelKey, CurrentChapterLevel(), 0, slots - 1,
            "is not a slot of " + ChapterName(shape, p.chapter) + " (it has " + std::to_string(slots) + ")");
    }
    if (PreferenceStore::HasKey(kFakeLevelKey))
        p.fakeLevel =
            SV::Clamp(kFakeLevelKey, FakeLevel(), 1, INT_MAX, "is not a level number (they start at 1)");
    p.lastLevel = LastLevel();
    return p;
}

void Store(const Position& p, bool withLastLevel) {
    platform::PrefsTransaction one;
    PreferenceStore::SetInt(kCurrentChapterKey, p.chapter);
    PreferenceStore::SetInt(kCurrentChapterLevelKey, p.slot);
    if (withLastLevel) PreferenceStore::SetString(kLastLevelKey, p.lastLevel);
    PreferenceStore::SetInt(kFakeLevelKey, p.fakeLevel);
}

void StoreIfChanged(const Position& p, bool withLastLevel) {
    // Compares with the raw stored values: a missing number reads -1, which differs from any valid
    // position, so a fresh save gets its defaults written.
    const bool same = CurrentChapter() == p.chapter && CurrentChapterLevel() == p.slot &&
                      FakeLevel() == p.fakeLevel && (!withLastLevel || LastLevel() == p.lastLevel);
    if (!same) Store(p, withLastLevel);
}

std::optional<Position> NextPosition(const WalkShape& shape, const Position& from) {
    Position to = from;
    to.fakeLevel = platform::SaturatingAdd(from.fakeLevel, 1);
    // With slots {3, 2} and 4 looping ones, chapter 0 slot 2 leads to chapter 1 slot 0, chapter 1
    // slot 1 to chapter 2 (looping) slot 0, and chapter 2 slot 3 back to its slot 0.
    if (from.slot + 1 < shape.SlotsAt(from.chapter)) {
        to.slot = from.slot + 1;
    } else {
        to.slot = 0;
        // While randomizing the looping chapter wraps to its first slot.
        if (!shape.Randomizing(from.chapter)) to.chapter = from.chapter + 1;
    }
    if (to.slot >= shape.SlotsAt(to.chapter)) return std::nullopt;
    return to;
}

std::string LoadingLine(bool randomizing, const Position& p, const std::string& name) {
    const std::string prefix =
        randomizing ? std::string("Random") : std::to_string(p.slot) + "-" + std::to_string(p.chapter);
    return prefix + " (" + name + ")(Fake Level " + std::to_string(p.fakeLevel) + ") being loaded";
}

void ChapterWalk::Setup(WalkShape shape, SceneOf sceneOf) {
    shape_ = std::move(shape);
    sceneOf_ = std::move(sceneOf);
    // A banked position belongs to the previous shape, so it is dropped.
    played_.reset();
}

Position ChapterWalk::Saved() const { return ReadValid(shape_); }

bool ChapterWalk::BankNext() {
    if (played_) return true;  // a level replayed after its win advances once
    const Position from = Saved();
    std::optional<Position> to = NextPosition(shape_, from);
    if (!to) return false;
    if (sceneOf_) {
        // The scene is named before anything is written, so an empty name leaves both the save and
        // the level on screen unchanged.
        to->lastLevel = sceneOf_(*to, from);
        if (to->lastLevel.empty()) return false;
    }
    Store(*to, sceneOf_ != nullptr);
    played_ = from;
    return true;
}

std::optional<Position> ChapterWalk::TakeNext() {
    if (!BankNext()) return std::nullopt;
    // After a win at fake level 7 the save holds 8 while Played still answers 7. BankNext then
    // changes nothing, and clearing this makes Played answer 8 too.
    played_.reset();
    return Saved();
}

}  // namespace Gloopa::ChapterProgress
