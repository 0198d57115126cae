/*
 * Three paths share one snapshot of the player's position, `Place`, read from the game manager.
 * Start fills the start screen with it once. A win stores it, and Update waits for the win screen
 * to come up, draws it there and moves the bar on after a short delay. When the start screen
 * closes on a chapter's first level the banner is switched on, and Update then scales and fades it
 * until its time runs out.
 */
#include "game/chapter_map/chapter_map.h"

#include <algorithm>

#include "game/interface/canvas_manager.h"
#include "game/interface/ui_kit.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "maker/vantrel/progress_bar/progress_bar_controller.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Gloopa {

GLOOPA_COMPONENT(ChapterMap, "ChapterMap") {
    t.Field("startName", &ChapterMap::startName);
    t.Field("startBar", &ChapterMap::startBar);
    t.Field("winName", &ChapterMap::winName);
    t.Field("winBar", &ChapterMap::winBar);
    t.Field("bannerTime", &ChapterMap::bannerTime);
}

namespace {

using UiKit::Hex;
using Vantrel::ProgressBar::ProgressBarController;

// Seconds between the win screen coming up and the bar moving on.
constexpr float kWinBarDelay = 0.6f;

// A bar needs an icon for every level, and a single level makes no progression: with 5 icons,
// counts 2 to 5 fit while 1 and 6 do not.
bool Fits(const ProgressBarController* bar, int levels) {
    return bar && levels >= 2 && levels <= static_cast<int>(bar->progressionIcons.size());
}

std::string Title(const ChapterMap::Place& p) {
    return "Chapter " + std::to_string(p.chapter + 1) + ": " + ChapterMap::ChapterName(p.chapter);
}

}  // namespace

std::string ChapterMap::ChapterName(int chapter) {
    const GameManager* gm = GameManager::Instance.Get();
    if (gm && chapter >= 0 && chapter < gm->allChapters.ChapterCount()) {
        const std::string& name = gm->allChapters.chapters[static_cast<size_t>(chapter)].name;
        if (!name.empty()) return name;
    }
    return "Chapter " + std::to_string(chapter + 1);
}

ChapterMap::Place ChapterMap::Current() {
    Place p;
    p.chapter = GameManager::GetChapterNumber();
    p.index = GameManager::GetLevelIndexInChapter();
    p.count = GameManager::GetCurrentChapterLevelCount();
    // The stored level counts from 0, so 4 is shown as 5; the saturating add keeps the largest int
    // from overflowing.
    p.shown = platform::SaturatingAdd(GameManager::CurrentLevel, 1);
    return p;
}

void ChapterMap::Awake() {
    subs_.push_back(GameplayManager::OnLevelEndedCurrency.Subscribe(this, &ChapterMap::LevelWon));
    subs_.push_back(CanvasManager::OnStartScreenClosed.Subscribe(this, &ChapterMap::LevelStarted));
    BuildBanner();
}

void ChapterMap::OnDestroy() { subs_.clear(); }

void ChapterMap::Start() { ShowOn(startName.Get(), startBar.Get(), Current()); }

void ChapterMap::ShowOn(platform::TextLabel* name, ProgressBarController* bar, const Place& p) {
    if (name) name->SetText(Title(p));
    if (!bar) return;
    // A bar that cannot show the chapter is switched off whole, while the name set above stays.
    // Update relies on this to skip the bar's advance after a win.
    if (!Fits(bar, p.count) || p.index >= p.count) {
        bar->gameObject()->SetActive(false);
        return;
    }
    bar->Setup(p.count, p.index, p.shown);
}

void ChapterMap::LevelWon(int) {
    // Taken now: the win banks the advance a moment later.
    won_ = Current();
    // A second win before the first has played out replaces the snapshot and starts the delay
    // again.
    winPending_ = true;
    winDelay_ = kWinBarDelay;
}

void ChapterMap::Update() {
    const float dt = platform::Time::deltaTime();
    if (winPending_) {
        ProgressBarController* bar = winBar.Get();
        // The win screen's objects wake when it comes up.
        if (!bar || !bar->gameObject()->scene()) {
            // With no bar in a scene there is nothing to move on, so the win is dropped instead of
            // being tried again every frame.
            winPending_ = false;
        } else if (winName && winName->gameObject()->activeInHierarchy()) {
            // The delay equals the constant only until the first subtraction below, so this draws
            // the old position when the win screen appears and leaves it alone while the delay
            // runs.
            if (winDelay_ == kWinBarDelay) ShowOn(winName.Get(), bar, won_);
            winDelay_ -= dt;
            if (winDelay_ <= 0.f) {
                winPending_ = false;
                if (bar->gameObject()->activeInHierarchy()) {
                    // In a chapter of 5 levels, index 3 gives 4 < 5 and the bar moves on; index 4
                    // gives 5 and the chapter is finished.
                    if (won_.index + 1 < won_.count) {
                        bar->AnimateNextLevel(won_.shown, won_.index);
                    } else {
                        // The chapter's last level: every icon done, the bar full.
                        const auto i = static_cast<size_t>(won_.index);
                        if (i < bar->progressionIcons.size())
                            if (auto* icon = bar->progressionIcons[i].Get()) icon->SetAsCompleted();
                        if (platform::Image* fill = bar->fill.Get()) fill->fillAmount = 1.f;
                        if (auto* n = winName.Get()) n->SetText(ChapterName(won_.chapter) + " complete!");
                    }
                }
            }
        }
    }
    if (bannerLeft_ > 0.f && banner_) {
        bannerLeft_ -= dt;
        const float shown = bannerTime - bannerLeft_;
        // Pops in, holds, fades out.
        const float pop = std::min(1.f, shown / 0.25f);
        // The scale grows from 0.6 to 1 over the first 0.25 s, and the last term adds a bump
        // around that moment: 1.08 at 0.25 s, back to 1 from 0.4 s on.
        const float s = 0.6f + 0.4f * pop + 0.08f * std::max(0.f, 1.f - std::abs(shown - 0.25f) / 0.15f);
        banner_->transform()->SetLocalScale(platform::Vec3(s, s, 1));
        // The smaller of two ramps wins: a fade in over the first 0.15 s and a fade out over the
        // last 0.5 s, so 0.25 s before the end alpha is 0.5.
        if (auto* g = banner_->GetComponent<platform::CanvasGroup>())
            g->alpha = std::clamp(std::min(shown / 0.15f, bannerLeft_ / 0.5f), 0.f, 1.f);
        if (bannerLeft_ <= 0.f) banner_->SetActive(false);
    }
}

void ChapterMap::BuildBanner() {
    platform::RectTransform* rt =
        UiKit::Rect(transform(), "ChapterBanner", {0.5f, 0.68f}, {0, 0}, {480, 150});
    UiKit::Paint(rt, Hex(0xFF7EC8, 0.95f), 0.3f, false);
    auto* group = rt->gameObject()->AddComponent<platform::CanvasGroup>();
    // The banner lies over a level in play, so touches have to pass through it.
    group->blocksRaycasts = false;
    group->interactable = false;
    platform::RectTransform* top = UiKit::Rect(rt->transform(), "Kicker", {0.5f, 0.76f}, {0, 0}, {440, 44});
    UiKit::Label(top->transform(), "NEW CHAPTER", 32, Hex(0xFFF6A8));
    platform::RectTransform* name = UiKit::Rect(rt->transform(), "Name", {0.5f, 0.36f}, {0, 0}, {440, 80});
    bannerName_.Reset(UiKit::Label(name->transform(), "", 60));
    banner_.Reset(rt->gameObject());
    banner_->SetActive(false);
}

void ChapterMap::LevelStarted() {
    const Place p = Current();
    if (p.index != 0 || !banner_) return;
    if (auto* l = bannerName_.Get()) l->SetText(ChapterName(p.chapter));
    banner_->SetActive(true);
    // A positive time left is what makes Update animate the banner and switch it off at the end.
    bannerLeft_ = bannerTime;
}

bool ChapterMap::bannerShowing() const { return banner_ && banner_->activeSelf(); }

}  // namespace Gloopa
