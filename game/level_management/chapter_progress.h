#pragma once
// The progress both chapter flows keep in the preference store (the same keys
// in both), read with the absent values below when a key is missing, and the
// walk from one chapter slot to the next that both flows take on an advance.
//
// An advance is one commit: the chapter, the slot, the fake level and (in the
// scene-per-level flow) the level scene are stored together, in the same
// commit as the coins of the win that earned it. A win saves its advance at
// once ("banks" it); the level on screen stays what `ChapterWalk::Played`
// answers until the next level is asked for, which then loads the saved
// position without moving again. A process killed at any moment leaves the
// save wholly before or wholly after the win.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

/// The stored keys as they are (absent: NotFound / NotFoundStr).
int CurrentChapter();
int CurrentChapterLevel();
int FakeLevel();
std::string LastLevel();

/// A place in the chapter walk.
struct Position {
    /// Index into the chapters; the chapter count while randomizing.
    int chapter = 0;
    /// Index into the slots of that chapter (of the looping one while randomizing).
    int slot = 0;
    /// The level number shown to the player, from 1.
    int fakeLevel = 1;
    /// The level scene loaded by the advance to here ("" before the first
    /// advance, and always in the single-scene flow).
    std::string lastLevel;
    bool operator==(const Position&) const = default;
};

/// How many slots each chapter of a database has: all the walk needs to know.
struct WalkShape {
    std::vector<int> chapterSlots;
    int loopingSlots = 0;
    int ChapterCount() const { return static_cast<int>(chapterSlots.size()); }
    bool Randomizing(int chapter) const { return chapter >= ChapterCount(); }
    int SlotsAt(int chapter) const;
};

template <class DB>
WalkShape ShapeOf(const DB& db) {
    WalkShape s;
    for (const auto& c : db.Chapters) s.chapterSlots.push_back(c.SlotCount());
    s.loopingSlots = db.FinalLoopingChapter.SlotCount();
    return s;
}

/// The stored chapter, slot and fake level made valid for `shape` (absent keys
/// read as chapter 0, slot 0, fake level 1). A value outside what the data
/// allows becomes the nearest valid one, with one warning naming the key and
/// the value: a chapter below 0 becomes 0 and one past the end the chapter
/// count (randomizing), a slot outside its chapter the nearest slot, a chapter
/// without slots the nearest one that has some, a fake level below 1 becomes 1.
/// The last level is returned as stored; the flow that names scenes checks it.
Position ReadValid(const WalkShape& shape);

/// Stores a whole position in one commit (the last level only when `withLastLevel`).
void Store(const Position& p, bool withLastLevel);
/// Stores `p` (in one commit) when the store holds anything else: a position
/// made valid on reading is the save from then on, so it warns only once.
void StoreIfChanged(const Position& p, bool withLastLevel);

/// The position after `from`: its next slot, else slot 0 of the next chapter
/// (past the last one, of the looping chapter, which wraps to its first slot).
/// The fake level grows by one and stops at the int limit. Empty when the next
/// chapter has no slot to play. The last level is left to the caller.
std::optional<Position> NextPosition(const WalkShape& shape, const Position& from);

/// "<slot>-<chapter> (<name>)(Fake Level <n>) being loaded", with "Random" as
/// the prefix while randomizing.
std::string LoadingLine(bool randomizing, const Position& p, const std::string& name);

/// The walk of one flow's manager: the saved position, the position of the
/// level on screen, and the advance of a win.
class ChapterWalk {
  public:
    /// Names the level scene a position loads, given the position it is left
    /// from; "" when it has none to load. Null: the flow names no scene per
    /// position and keeps no last level (the single-scene flow).
    using SceneOf = std::function<std::string(const Position& to, const Position& from)>;

    void Setup(WalkShape shape, SceneOf sceneOf);
    const WalkShape& shape() const { return shape_; }

    /// The saved position, made valid for the database (see ReadValid).
    Position Saved() const;
    /// The position of the level on screen: behind the saved one once a win
    /// has banked its advance.
    Position Played() const { return played_ ? *played_ : Saved(); }
    bool Banked() const { return played_.has_value(); }

    /// Saves the advance of the level on screen, in one commit (or in the
    /// commit of a group the caller has open), unless a win has already done
    /// so. False when the next position has nothing to load: then nothing is
    /// stored.
    bool BankNext();
    /// The position the next level loads: the banked advance, or one made now.
    /// Empty when there is nothing to load. The level on screen is then the
    /// saved one.
    std::optional<Position> TakeNext();

  private:
    WalkShape shape_;
    SceneOf sceneOf_;
    std::optional<Position> played_;
};

/// The chapter being played: the looping one while randomizing, else chapter
/// `chapter` of the database (null when there is no such chapter).
template <class DB>
auto ChapterAt(const DB& db, bool randomizing, int chapter) -> decltype(&db.FinalLoopingChapter) {
    if (randomizing) return &db.FinalLoopingChapter;
    if (chapter < 0 || chapter >= static_cast<int>(db.Chapters.size())) return nullptr;
    return &db.Chapters[static_cast<size_t>(chapter)];
}

/// The slot at a position of the database, or null.
template <class DB>
auto SlotAt(const DB& db, const Position& p) -> decltype(&db.FinalLoopingChapter.ChapterSlots[0]) {
    const auto* c = ChapterAt(db, p.chapter >= static_cast<int>(db.Chapters.size()), p.chapter);
    if (!c || p.slot < 0 || p.slot >= c->SlotCount()) return nullptr;
    return &c->ChapterSlots[static_cast<size_t>(p.slot)];
}

/// Reloads the active scene by its name, announcing it first through `onReset`
/// (with the fake level) when anyone listens. Nothing stored changes.
template <class ResetEvent>
void ReloadActiveScene(ResetEvent& onReset, int fakeLevel) {
    platform::World* w = platform::World::Current();
    platform::Scene* active = w ? w->ActiveScene() : nullptr;
    if (!active) return;
    const std::string name = active->name();
    if (onReset.ListenerCount() > 0) onReset.Raise(name, fakeLevel);
    w->LoadScene(name);
}

}  // namespace Gloopa::ChapterProgress
