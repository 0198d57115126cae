// UI text drawn through Dear ImGui's draw lists (no window needed): a label
// grows and shrinks with its rect's scale and fades with its group, and a rect
// scaled to nothing draws nothing.
#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_test_scene.h"
#include "platform/window/ui_draw.h"

namespace {

using namespace platform;

// Draw() fills this from a single frame; a frame without text leaves all three at 0.
struct Drawn {
    int vertices = 0;
    float width = 0;     // of the vertices' bounds, display points
    float maxAlpha = 0;  // of the vertices' colours, 0..1
};

// The label sits on a child of the pill, while the test changes only the pill's scale and the
// group's alpha, so both must reach the text through its parent.
class UiTextScale : public ::testing::Test {
  public:
    World world;
    RectTransform* pill = nullptr;
    CanvasGroup* group = nullptr;

    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        ui::LoadFonts();
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build the font atlas, which a renderer backend would
        // normally trigger. It must follow LoadFonts and precede the first NewFrame; the outputs
        // are unused.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        world.input().SetScreenSize(Vec2(540, 960));
        Canvas* canvas = ui_test::MakeCanvas(world);
        pill = ui_test::MakeRect(world, canvas->transform(), "Pill", Vec2(0), Vec2(200, 80));
        group = pill->gameObject()->AddComponent<CanvasGroup>();
        RectTransform* value = ui_test::MakeRect(world, pill->transform(), "Value", Vec2(0), Vec2(200, 80));
        auto* label = value->gameObject()->AddComponent<TextLabel>();
        label->text = "+1";
        label->fontSize = 40;
        world.Step(1.f / 60.f);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    Drawn Draw() {
        ImGui::NewFrame();
        ui::DrawUi(world, Vec2(540, 960));
        const ImDrawList* dl = ImGui::GetBackgroundDrawList();
        Drawn d;
        // The bounds start inverted so the first vertex sets both. With no vertices hi - lo would
        // be about -2e9, hence the guard on width below.
        float lo = 1e9f, hi = -1e9f;
        for (const ImDrawVert& v : dl->VtxBuffer) {
            lo = std::min(lo, v.pos.x);
            hi = std::max(hi, v.pos.x);
            d.maxAlpha = std::max(d.maxAlpha, static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.f);
        }
        d.vertices = dl->VtxBuffer.Size;
        d.width = d.vertices > 0 ? hi - lo : 0.f;
        ImGui::EndFrame();
        return d;
    }
};

TEST_F(UiTextScale, TextFollowsItsRectsScaleAndAlpha) {
    // The unscaled, opaque frame is the baseline. The asserts stop the test before a zero width
    // can become a divisor.
    const Drawn full = Draw();
    ASSERT_GT(full.vertices, 0);
    ASSERT_GT(full.width, 10.f);
    struct Case {
        float scale, alpha;
        float widthRatio;  // of the full-size text; 0: nothing drawn
    };
    // Each case sets both scale and alpha, so nothing carries over from the case before.
    for (const Case& c : {Case{0.5f, 1.f, 0.5f}, Case{1.3f, 1.f, 1.3f}, Case{0.f, 1.f, 0.f},
                          Case{1.f, 0.5f, 1.f}, Case{1.f, 0.f, 0.f}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " alpha " + std::to_string(c.alpha));
        pill->transform()->SetLocalScale(Vec3(c.scale, c.scale, 1));
        group->alpha = c.alpha;
        const Drawn d = Draw();
        // Skips the alpha check, which would fail for scale 0: its alpha is 1 but an empty frame
        // reports 0.
        if (c.widthRatio == 0.f) {
            EXPECT_EQ(d.vertices, 0);
            continue;
        }
        EXPECT_NEAR(d.width / full.width, c.widthRatio, 0.08f);
        EXPECT_NEAR(d.maxAlpha, c.alpha, 0.02f);
    }
}

}  // namespace
