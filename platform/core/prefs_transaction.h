#pragma once
// Groups writes to the preference store into one commit: either every write
// made while the group is open reaches the file, or none does (a process killed
// inside the group loses the whole group, never half of it). Groups nest; the
// outermost one commits when it ends. Reads inside a group see its writes.
//
//   {
//       platform::PrefsTransaction batch(world.prefs());
//       prefs.SetInt("Currency", coins);
//       prefs.SetInt("CurrentLevel", next);
//   }  // both written, or neither
namespace platform {

class Prefs;

class PrefsTransaction {
  public:
    explicit PrefsTransaction(Prefs& prefs);
    /// The group on the current world's store.
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  private:
    void Begin();
    Prefs* prefs_ = nullptr;
    bool open_ = false;
};

}  // namespace platform
