#pragma once
// Draws the game's UI canvases (images, text, canvas-space particles) with
// Dear ImGui draw lists, on top of the 3D frame.
#include "platform/core/math.h"

namespace platform {
class World;
}

namespace platform::ui {

/// Adds the UI fonts to ImGui's atlas (call once, after ImGui::CreateContext and
/// before the renderer back end builds the font texture). The first font added,
/// DejaVu Sans Bold, becomes ImGui's default; the regular face follows.
void LoadFonts();

/// Draws every active canvas of the world (sorted by sortingOrder, children in
/// hierarchy order) into ImGui's background draw list. Call between
/// ImGui::NewFrame and ImGui::Render. `screenPixels` is the drawable size.
/// With `viewProjection` (the frame's camera), world-space canvases are hidden
/// behind the meshes in front of them.
void DrawUi(World& world, Vec2 screenPixels, const Mat4* viewProjection = nullptr);

}  // namespace platform::ui
