#pragma once
// Keyboard cheat keys for developers. Each frame, every mapping whose key went
// down raises OnMustHack with its cheat, in the order of hackKeyMappings (so
// several keys in one frame raise several events, in mapping order); with
// logHacks set, each one is first logged as "HackHelper: " + the cheat's name.
// What a cheat does is up to its listeners (HackEffects in the dev templates).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/field_types.h"
#include "platform/core/key_names.h"

namespace Gloopa {

enum class Hack { MoreLives = 0, MoreCurrency = 1, SkipLevel = 2, Win = 3, Lose = 4, StartTutorial = 5 };
GLOOPA_ENUM(Hack, "MoreLives", "MoreCurrency", "SkipLevel", "Win", "Lose", "StartTutorial")

/// Which key raises which cheat. Scene files write {"Hack": "Win", "InputKeyCode": "F3"}.
struct HackKeyMapping {
    Gloopa::Hack Hack = Gloopa::Hack::MoreLives;
    platform::Key InputKeyCode = platform::Key::None;
};

class HackerHelper : public platform::Component {
  public:
    std::vector<HackKeyMapping> hackKeyMappings;
    bool logHacks = false;

    static inline platform::Event<Hack> OnMustHack{"HackerHelper.OnMustHack"};

    void Update() override;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::HackKeyMapping)
