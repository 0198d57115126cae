/*
 * Polls the world's input once a frame and turns key presses into cheat events, leaving their
 * effects to the subscribers.
 */
#include "game/cheats/hacker_helper.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

GLOOPA_RECORD_DEF(Gloopa::HackKeyMapping) {
    r.Field("Hack", &Gloopa::HackKeyMapping::Hack);
    r.Field("InputKeyCode", &Gloopa::HackKeyMapping::InputKeyCode);
}

namespace Gloopa {

GLOOPA_COMPONENT(HackerHelper, "HackerHelper") {
    t.Field("hackKeyMappings", &HackerHelper::hackKeyMappings);
    t.Field("logHacks", &HackerHelper::logHacks);
}

void HackerHelper::Update() {
    platform::World* w = world();
    if (!w) return;
    const platform::Input& in = w->input();
    // By index: a listener may add or change mappings while we walk them.
    for (size_t i = 0; i < hackKeyMappings.size(); ++i) {
        // Copied because a listener that changes the vector can move or free its elements. The
        // size is read again on each pass too, so mappings added at the end are still visited in
        // this frame.
        const HackKeyMapping m = hackKeyMappings[i];
        if (!in.GetKeyDown(m.InputKeyCode)) continue;
        if (logHacks) platform::Log::Info(std::string("HackHelper: ") + TraceName(m.Hack));
        OnMustHack.Raise(m.Hack);
    }
}

}  // namespace Gloopa
