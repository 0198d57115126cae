#include "platform/window/ui_draw.h"

#include <imgui.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform::ui {

namespace {
constexpr float kAtlasFontPixels = 64.f;
ImFont* gBold = nullptr;
ImFont* gRegular = nullptr;
}  // namespace

void LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    gBold = io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", kAtlasFontPixels);
    gRegular = io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kAtlasFontPixels);
    if (!gBold || !gRegular) {
        Log::Warning("UI fonts not found; falling back to ImGui's default font");
        if (!gBold && !gRegular) io.Fonts->AddFontDefault();
    }
}

void DrawUi(World& world, Vec2 screenPixels) {
    (void)world;
    (void)screenPixels;
}

}  // namespace platform::ui
