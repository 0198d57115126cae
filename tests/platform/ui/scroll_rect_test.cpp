#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/ui/scrollbar.h"
#include "ui_test_scene.h"

using namespace platform;
using namespace ui_test;

namespace {

// A 400 x 300 view with 1000-high content starting at its top, a button in
// the content's first row and a scrollbar.
struct ScrollScene {
    World w;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    Button* row = nullptr;
    Button* hiddenRow = nullptr;
    int rowClicks = 0, hiddenClicks = 0;

    ScrollScene() {
        w.input().SetScreenSize({540, 960});
        Canvas* canvas = MakeCanvas(w);
        RectTransform* view = MakeRect(w, canvas->transform(), "View", {0, 0}, {400, 300});  // y 330..630
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect(w, view->transform(), "Content", {0, 0}, {0, 1000}, {0, 1});
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        scroll->content.Reset(content);
        scroll->inertia = false;
        row = MakeButton(w, content->transform(), "Row", {0, 0}, {300, 80}, &rowClicks);
        row->GetComponent<RectTransform>()->anchorMin =
            row->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
        row->GetComponent<RectTransform>()->anchoredPosition = {
            0, -50};  // y 590..670 at the top, partly clipped
        hiddenRow = MakeButton(w, content->transform(), "Far", {0, 0}, {300, 80}, &hiddenClicks);
        hiddenRow->GetComponent<RectTransform>()->anchorMin =
            hiddenRow->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
        hiddenRow->GetComponent<RectTransform>()->anchoredPosition = {0, -800};
        RectTransform* barRt = MakeRect(w, canvas->transform(), "Bar", {220, 0}, {20, 300});
        bar = barRt->gameObject()->AddComponent<Scrollbar>();
        RectTransform* handle = MakeRect(w, barRt->transform(), "Handle", {0, 0}, {0, 0});
        bar->handleRect.Reset(handle);
        scroll->verticalScrollbar.Reset(bar);
        w.Step(1.f / 60.f);
    }
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        w.input().Press(from);
        w.Step(1.f / 60.f);
        for (int i = 1; i <= steps; ++i) {
            w.input().Drag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            w.Step(1.f / 60.f);
        }
        w.input().Release(to);
        w.Step(1.f / 60.f);
    }
};

}  // namespace

TEST(ScrollRect, DragScrollsClampsAndMovesTheBar) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_FLOAT_EQ(s.bar->value, 1.f);
    EXPECT_NEAR(s.bar->size, 0.3f, 1e-4f);
    // Dragging up by 350 shows content further down: 350 of the 700 range.
    s.Drag({270, 400}, {270, 750});
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_NEAR(s.bar->value, 0.5f, 1e-3f);
    EXPECT_EQ(s.rowClicks, 0);  // a drag is not a click
    // Past the end it stops at the bottom; dragging down far stops at the top.
    s.Drag({270, 350}, {270, 950});
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.f, 1e-3f);
    s.Drag({270, 600}, {270, 0});  // 600 of the 700 back up
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 600.f / 700.f, 1e-3f);
    s.Drag({270, 600}, {270, 0});
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.f, 1e-3f);
    // Moving the bar moves the content.
    s.bar->SetValue(0.f);
    s.w.Step(1.f / 60.f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.f, 1e-3f);
}

TEST(ScrollRect, ContentOutsideTheViewIsNotTouchable) {
    ScrollScene s;
    // The first row shows in the view (y 590..630 of it); the far row is below the view.
    Tap(s.w, {270, 610});
    EXPECT_EQ(s.rowClicks, 1);
    Tap(s.w, {270, 650});  // on the row, but above the view: clipped
    EXPECT_EQ(s.rowClicks, 1);
    const Vec2 far = CenterOf(s.hiddenRow);
    Tap(s.w, far);
    EXPECT_EQ(s.hiddenClicks, 0);
}
