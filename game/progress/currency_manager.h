#pragma once
// The player's coin balance. Every level scene holds one manager; it reads the
// balance from the preference store ("Currency") on creation and writes it
// the moment it changes, so coins survive a scene change and a killed process
// alike. Nothing is written at destruction: a manager going away never puts
// back a balance that has moved on since. Every assignment raises
// OnCurrencyUpdate(old, new) before the new value is stored.
#include "game/progress/base_instance.h"
#include "platform/core/event.h"

namespace Gloopa {

class CurrencyManager : public BaseInstance<CurrencyManager> {
  public:
    /// Balance of a player who has never saved one.
    int startingCurrency = 0;
    /// The balance.
    int currency = 0;

    /// Raised on every assignment of the balance, before it is stored: a
    /// listener reading Currency() inside sees the old value.
    static inline platform::Event<int, int> OnCurrencyUpdate{"CurrencyManager.OnCurrencyUpdate"};

    /// Preference-store key of the balance.
    static constexpr const char* kKey = "Currency";

    /// The balance of the manager of the loaded scenes (0 when there is none).
    static int Currency();
    /// Raises OnCurrencyUpdate(old, v) (also when unchanged), then stores v.
    static void SetCurrency(int v);
    /// Adds coins to the balance; the sum stops at the int limit.
    static void AddCurrency(int coins);

    void Awake() override;
    void Start() override;
};

}  // namespace Gloopa
