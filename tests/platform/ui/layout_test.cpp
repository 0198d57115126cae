#include <gtest/gtest.h>

#include "platform/ui/horizontal_layout_group.h"
#include "ui_test_scene.h"

using namespace platform;
using namespace ui_test;

namespace {
void ExpectRect(const ui::Rect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}
}  // namespace

TEST(CanvasScaler, ScaleAndScreenRectsFollowTheWindow) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 1.f},
        {{1080, 1920}, 0.5f, 2.f},
        {{1080, 960}, 0.f, 2.f},              // match width
        {{1080, 960}, 1.f, 1.f},              // match height
        {{1080, 960}, 0.5f, std::sqrt(2.f)},  // halfway in log space
    };
    for (const Case& c : cases) {
        World w;
        w.input().SetScreenSize(c.screen);
        Canvas* canvas = MakeCanvas(w);
        canvas->matchWidthOrHeight = c.match;
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                                 std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        // A 200 x 100 box 50 units right of the centre: its screen rect scales
        // with the canvas and stays centred on the screen.
        RectTransform* box = MakeRect(w, canvas->transform(), "Box", {50, 0}, {200, 100});
        const Vec2 mid = c.screen * 0.5f + Vec2(50 * c.scale, 0);
        ExpectRect(ui::ScreenRectOf(box), mid - Vec2(100, 50) * c.scale, mid + Vec2(100, 50) * c.scale, what);
    }
}

TEST(RectTransform, AnchorsPivotScaleAndNesting) {
    World w;
    w.input().SetScreenSize({540, 960});
    Canvas* canvas = MakeCanvas(w);
    // A top bar stretched across the top, 100 high.
    RectTransform* bar = MakeRect(w, canvas->transform(), "Bar", {0, 0}, {0, 100});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    ExpectRect(ui::CanvasRectOf(bar), {0, 860}, {540, 960}, "bar");
    // A coin icon in the bar's right end, 20 in from the edge.
    RectTransform* icon = MakeRect(w, bar->transform(), "Icon", {-20, 0}, {60, 60}, {1, 0.5f});
    icon->pivot = {1, 0.5f};
    ExpectRect(ui::CanvasRectOf(icon), {460, 880}, {520, 940}, "icon");
    // Scaling the bar about its pivot (top centre) scales its children too.
    bar->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(ui::CanvasRectOf(bar), {135, 910}, {405, 960}, "scaled bar");
    ExpectRect(ui::CanvasRectOf(icon), {365, 920}, {395, 950}, "icon of scaled bar");
}

TEST(HorizontalLayoutGroup, LaysOutActiveChildrenInARow) {
    World w;
    w.input().SetScreenSize({540, 960});
    Canvas* canvas = MakeCanvas(w);
    RectTransform* row =
        MakeRect(w, canvas->transform(), "Row", {0, 0}, {400, 100});  // x 70..470, y 430..530
    auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->padding = {20, 20, 10, 10};
    RectTransform* a =
        MakeRect(w, row->transform(), "A", {999, 999}, {50, 40});  // position is the group's call
    RectTransform* hidden = MakeRect(w, row->transform(), "Hidden", {0, 0}, {80, 80});
    RectTransform* b = MakeRect(w, row->transform(), "B", {0, 0}, {70, 60});
    hidden->gameObject()->SetActive(false);
    struct Case {
        Alignment align;
        float ax, ay;  // expected min corner of A
    };
    // Row content is 50 + 10 + 70 = 130 wide inside x 90..450, y 440..520.
    for (const Case c : {Case{Alignment::Center, 205, 460}, Case{Alignment::TopLeft, 90, 480},
                         Case{Alignment::BottomRight, 320, 440}}) {
        g->childAlignment = c.align;
        const std::string what = TraceName(c.align);
        ExpectRect(ui::CanvasRectOf(a), {c.ax, c.ay}, {c.ax + 50, c.ay + 40}, what);
        EXPECT_NEAR(ui::CanvasRectOf(b).min.x, c.ax + 60, 0.01f) << what;
    }
}
