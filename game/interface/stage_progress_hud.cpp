/*
 * Draws a row of pips for the level's stages and recolours them as stages end. Start collects the
 * stages that are not end stages and makes one pip for each, so counted_ and pips_ share their
 * indexes. StageEnded records a stage in passed_ and calls Show, which repaints the whole row,
 * while Update animates a single pip each frame.
 */
#include "game/interface/stage_progress_hud.h"

#include <algorithm>
#include <cmath>

#include "game/interface/ui_kit.h"
#include "game/progress/level.h"
#include "game/stage/stage.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Gloopa {

GLOOPA_COMPONENT(StageProgressHud, "StageProgressHud") {}

namespace {

using UiKit::Hex;

const platform::Color kPassed = Hex(0xFFE14D);
const platform::Color kLeft = Hex(0xFFFFFF, 0.35f);
const platform::Color kCurrent = Hex(0xFFFFFF);

}  // namespace

void StageProgressHud::Awake() {
    endedSub_ = Stage::OnStageEnded.Subscribe(this, &StageProgressHud::StageEnded);
}

void StageProgressHud::OnDestroy() { endedSub_.Reset(); }

void StageProgressHud::Start() {
    for (const Stage* s : Level::Stages())
        if (s && !s->isEndStage) counted_.push_back(s);
    const int n = static_cast<int>(counted_.size());
    // With nothing to count, no row is built and pips_ stays empty, which the other methods
    // accept.
    if (n == 0) return;
    // Pips share the label's width; many stages make them smaller.
    const float gap = std::min(34.f, 300.f / static_cast<float>(n));
    const float size = std::min(22.f, gap * 0.75f);
    platform::RectTransform* row = UiKit::Rect(transform(), "StageProgress", {0.5f, 0.f}, {0, -24},
                                               {gap * static_cast<float>(n) + 10.f, 34});
    UiKit::Paint(row, Hex(0x1A0B3D, 0.35f), 0.5f, false);  // a backing that reads on a bright sky
    for (int i = 0; i < n; ++i) {
        platform::RectTransform* pip =
            UiKit::Rect(row->transform(), "Pip", {0.5f, 0.5f},
                        {(static_cast<float>(i) - (n - 1) * 0.5f) * gap, 0}, {size, size});
        platform::Image* img = UiKit::Paint(pip, kLeft, 0.5f, false);
        img->sprite = platform::ImageSprite::Circle;
        pips_.emplace_back(img);
    }
    Show();
}

void StageProgressHud::StageEnded(Stage* stage) {
    // Stages without a pip, such as the end stage, are ignored. As passed_ is a set, a stage that
    // ends twice counts once.
    if (std::find(counted_.begin(), counted_.end(), stage) == counted_.end()) return;
    passed_.insert(stage);
    Show();
}

void StageProgressHud::Update() {
    // The pip of the stage being played breathes.
    glow_ += platform::Time::unscaledDeltaTime();
    // The number passed serves as the index of the current pip, which holds while stages end in
    // the order of counted_. After the last one it is out of range and nothing glows.
    const size_t current = passed_.size();
    if (current < pips_.size())
        if (platform::Image* img = pips_[current].Get()) {
            const float k = 0.5f + 0.5f * std::sin(glow_ * 6.f);
            img->color = platform::Color(kCurrent.r, kCurrent.g, kCurrent.b, 0.55f + 0.45f * k);
        }
}

void StageProgressHud::Show() {
    for (size_t i = 0; i < pips_.size(); ++i)
        if (platform::Image* img = pips_[i].Get()) img->color = passed_.count(counted_[i]) ? kPassed : kLeft;
}

}  // namespace Gloopa
