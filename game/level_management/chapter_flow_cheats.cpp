#include "game/level_management/chapter_flow_cheats.h"

#include "game/level_management/chapter_flow.h"
#include "platform/core/reflect.h"

namespace Gloopa {

void ChapterFlowCheats::Awake() {
    sub_ = HackerHelper::OnMustHack.Subscribe(this, &ChapterFlowCheats::Apply);
}

void ChapterFlowCheats::Apply(Hack hack) {
    // A level already won or lost is finished: a second result would stack
    // both screens.
    if (!ChapterFlow::HasLevel() || ChapterFlow::LevelFinished()) return;
    if (hack == Hack::Win) ChapterFlow::WinGame();
    if (hack == Hack::Lose) ChapterFlow::LoseGame();
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::ChapterFlowCheats, "ChapterFlowCheats") {}
