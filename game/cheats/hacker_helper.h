#pragma once
// Keyboard cheat keys for developers.
// Only its announcement exists so far; the key handling comes with the developer tools.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace Gloopa {

enum class Hack { MoreLives = 0, MoreCurrency = 1, SkipLevel = 2, Win = 3, Lose = 4, StartTutorial = 5 };
GLOOPA_ENUM(Hack, "MoreLives", "MoreCurrency", "SkipLevel", "Win", "Lose", "StartTutorial")

class HackerHelper : public platform::Component {
public:
    static inline platform::Event<Hack> OnMustHack{"HackerHelper.OnMustHack"};
};

}  // namespace Gloopa
