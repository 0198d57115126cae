/*
 * Records the world's canvases as commands in ImGui's background draw list; the GL work happens
 * later, when the draw data is rendered. DrawUi picks and sorts the root canvases, fills a
 * DrawContext with the coordinate mapping and scale, and starts DrawNode on each. DrawNode goes
 * down the tree, passing frames and opacity from parent to child, and hands images, labels and
 * particles to their drawing functions. LoadFonts sets the two shared fonts and has to run before
 * text is measured or drawn with them.
 */
#include "platform/window/ui_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"
#include "platform/ui/text_lines.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/gl_renderer.h"

namespace platform::ui {

namespace {

// Both fonts load at this height; the measuring and drawing calls pass their own size.
constexpr float kAtlasFontPixels = 64.f;
// Null before LoadFonts and after a failed load, so use FontFor rather than these pointers.
ImFont* gBold = nullptr;
ImFont* gRegular = nullptr;

constexpr float kPi = 3.14159265f;

// `alpha` is the opacity inherited from the tree; it multiplies the colour's own before clamping.
ImU32 ToU32(Color c, float alpha = 1.f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(math::Clamp01(c.r), math::Clamp01(c.g), math::Clamp01(c.b), math::Clamp01(c.a * alpha)));
}

// Multiplies alpha as well, whereas Shade below leaves it alone.
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// The target borrows c's alpha, so blending changes the hue and not the transparency.
Color Tint(Color c, Color towards, float t) {
    return Color::Lerp(c, Color(towards.r, towards.g, towards.b, c.a), t);
}

// Screen pixels (bottom-left origin) to ImGui coordinates (top-left origin, in
// display points, which differ from pixels on high-DPI screens).
struct Mapper {
    Vec2 screen{1, 1};
    Vec2 toPoints{1, 1};
    // For a 1080x1920 screen shown at 540x960 points, pixel (200, 1520) becomes point (100, 200).
    ImVec2 Point(Vec2 p) const { return ImVec2(p.x * toPoints.x, (screen.y - p.y) * toPoints.y); }
    // ImGui rect (min = top-left) of a screen rect.
    void Box(const Rect& r, ImVec2& tl, ImVec2& br) const {
        // Flipping y swaps the vertical corners: the top-left takes the rect's largest y.
        tl = Point(Vec2(r.min.x, r.max.y));
        br = Point(Vec2(r.max.x, r.min.y));
    }
};

// One context serves the whole DrawUi call; canvas and canvasScale are rewritten before each root
// is walked.
struct DrawContext {
    ImDrawList* dl = nullptr;
    Mapper map;
    const Canvas* canvas = nullptr;
    float canvasScale = 1.f;  // canvas units to display points
};

// --- Shapes ---------------------------------------------------------------------

// Triangle fans drawn with anti-aliased fills show their inner edges as faint
// seams (each triangle gets its own fringe); fans are drawn without it.
struct NoAaFill {
    ImDrawList* dl;
    ImDrawListFlags saved;
    // The flags belong to the shared draw list, so they are saved here and put back when the scope
    // ends; otherwise later shapes would lose their smooth edges.
    explicit NoAaFill(ImDrawList* d) : dl(d), saved(d->Flags) {
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    }
    ~NoAaFill() { dl->Flags = saved; }
};

// Ten points 36 degrees apart alternate between the outer and inner radius, starting straight up
// because y grows downwards. A star is concave, so it is filled as a fan around its centre.
void Star(ImDrawList* dl, ImVec2 c, float outer, float inner, ImU32 col) {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 ? inner : outer;
        pts[i] = ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    NoAaFill noAa(dl);
    for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
}

// Layers go from back to front: a darker edge shifted down, the rim, the face, a ring, the star
// and the shine. The tint multiplies the rim and face colours, so white leaves them as they are.
void Coin(ImDrawList* dl, ImVec2 c, float r, Color tint, float alpha) {
    const Color gold = Mul(Color(1.f, 0.80f, 0.16f), tint);
    const Color rim = Mul(Color(0.86f, 0.55f, 0.06f), tint);
    dl->AddCircleFilled(ImVec2(c.x, c.y + r * 0.08f), r, ToU32(Shade(rim, 0.75f), alpha * 0.9f), 40);  // edge
    dl->AddCircleFilled(c, r, ToU32(rim, alpha), 40);
    dl->AddCircleFilled(c, r * 0.80f, ToU32(gold, alpha), 40);
    dl->AddCircle(c, r * 0.66f, ToU32(Shade(rim, 1.05f), alpha), 40, std::max(1.f, r * 0.07f));
    Star(dl, c, r * 0.42f, r * 0.19f, ToU32(Tint(gold, Color(1, 1, 0.8f), 0.35f), alpha));
    // Shine: a soft highlight towards the top-left.
    dl->PathArcTo(c, r * 0.86f, kPi * 1.08f, kPi * 1.42f, 12);
    // The queued arc runs from about 194 to 256 degrees, which is the upper left with y pointing
    // down. PathStroke also empties the path for the next user.
    dl->PathStroke(ToU32(Color(1, 1, 1, 0.85f), alpha), 0, std::max(1.f, r * 0.1f));
    dl->AddCircleFilled(ImVec2(c.x - r * 0.42f, c.y - r * 0.42f), r * 0.09f,
                        ToU32(Color(1, 1, 1, 0.9f), alpha), 12);
}

// A pointing hand (index finger up), built from rounded shapes in a box.
void Hand(ImDrawList* dl, ImVec2 tl, ImVec2 br, Color color, float alpha) {
    const float w = br.x - tl.x, h = br.y - tl.y;
    // Maps fractions of the box to points, with (0, 0) at the top-left, so the hand stretches with
    // its rect.
    auto P = [&](float fx, float fy) { return ImVec2(tl.x + w * fx, tl.y + h * fy); };
    const ImU32 skin = ToU32(color, alpha);
    const ImU32 line = ToU32(Shade(color, 0.6f), alpha);
    const float round = std::min(w, h) * 0.12f;
    // A darker rect with the face inset by 2 points on each side leaves an outline whose width
    // doesn't change with the hand's size.
    auto Part = [&](ImVec2 a, ImVec2 b, float rr) {
        dl->AddRectFilled(a, b, line, rr + 2);
        dl->AddRectFilled(ImVec2(a.x + 2, a.y + 2), ImVec2(b.x - 2, b.y - 2), skin, rr);
    };
    // Order matters: the palm follows the fingers and covers their lower ends.
    Part(P(0.36f, 0.02f), P(0.58f, 0.62f), round);                     // index finger
    Part(P(0.56f, 0.38f), P(0.76f, 0.68f), round);                     // middle, folded
    Part(P(0.72f, 0.44f), P(0.90f, 0.72f), round);                     // ring, folded
    Part(P(0.12f, 0.50f), P(0.42f, 0.72f), round);                     // thumb
    Part(P(0.22f, 0.52f), P(0.88f, 0.98f), round * 1.6f);              // palm
    dl->AddRectFilled(P(0.40f, 0.56f), P(0.56f, 0.62f), skin, round);  // joins finger and palm
    dl->AddCircleFilled(P(0.47f, 0.08f), std::min(w, h) * 0.05f,
                        ToU32(Tint(color, Color(1, 1, 1), 0.5f), alpha), 10);
}

// In a 200x100 box, tail is 28 and drop is 22: the band spans x 28 to 172 and y 0 to 78, and the
// tails hang from y 22 to 100.
void Banner(ImDrawList* dl, ImVec2 tl, ImVec2 br, Color color, float alpha) {
    const float w = br.x - tl.x, h = br.y - tl.y;
    const float tail = w * 0.14f, drop = h * 0.22f;
    const ImU32 dark = ToU32(Shade(color, 0.62f), alpha), fold = ToU32(Shade(color, 0.42f), alpha);
    // Tails behind the band, with a notch cut into each end.
    for (int side = 0; side < 2; ++side) {
        // Tails are 1.6 tail widths long, so they reach 0.6 of a width under the band and leave no
        // gap at its ends.
        const float x0 = side ? br.x - tail * 1.6f : tl.x;
        const float x1 = side ? br.x : tl.x + tail * 1.6f;
        const float notchX = side ? x1 - tail * 0.55f : x0 + tail * 0.55f;
        const float inner = side ? x0 : x1;
        const float outer = side ? x1 : x0;
        const float top = tl.y + drop, bottom = br.y;
        // Three triangles cover the tail except for a V at its outer end. In the 200x100 example
        // the left notch reaches in to x = 15.4 at y = 61.
        dl->AddTriangleFilled(ImVec2(inner, top), ImVec2(outer, top), ImVec2(notchX, (top + bottom) * 0.5f),
                              dark);
        dl->AddTriangleFilled(ImVec2(inner, top), ImVec2(notchX, (top + bottom) * 0.5f),
                              ImVec2(inner, bottom), dark);
        dl->AddTriangleFilled(ImVec2(notchX, (top + bottom) * 0.5f), ImVec2(outer, bottom),
                              ImVec2(inner, bottom), dark);
        // The fold where the tail goes behind the band.
        const float fx = side ? br.x - tail * 1.6f : tl.x + tail * 1.6f;
        const float fx2 = side ? fx + tail * 0.6f : fx - tail * 0.6f;
        // Its tip lands exactly on the band's side edge, since 1.6 tail widths less 0.6 is one.
        dl->AddTriangleFilled(ImVec2(fx, br.y - drop), ImVec2(fx2, br.y - drop), ImVec2(fx, br.y), fold);
    }
    // Drawn after the tails so that it hides their inner ends.
    const ImVec2 a(tl.x + tail, tl.y), b(br.x - tail, br.y - drop);
    dl->AddRectFilled(a, b, ToU32(color, alpha), h * 0.08f);
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, a.y + (b.y - a.y) * 0.35f),
                      ToU32(Tint(color, Color(1, 1, 1), 0.22f), alpha), h * 0.08f);
}

// Sweeps clockwise from twelve o'clock. A fill of 0.25 uses 16 segments for 90 degrees; tiny fills
// still get two. DrawImage returns before this call when the fill is zero or less.
void Pie(ImDrawList* dl, ImVec2 c, float r, float fill, ImU32 col) {
    const int segs = std::max(2, static_cast<int>(64 * fill));
    const float a0 = -kPi / 2, a1 = a0 + 2 * kPi * fill;
    ImVec2 prev(c.x + std::cos(a0) * r, c.y + std::sin(a0) * r);
    NoAaFill noAa(dl);
    for (int i = 1; i <= segs; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
        const ImVec2 p(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
        dl->AddTriangleFilled(c, prev, p, col);
        prev = p;
    }
}

// Circles, coins and stars are sized by the shorter side and centred, while the other shapes
// stretch to the box. `corner` matters just for Rounded.
void DrawShape(ImDrawList* dl, ImageSprite sprite, ImVec2 tl, ImVec2 br, Color color, float alpha,
               float corner) {
    const float w = br.x - tl.x, h = br.y - tl.y;
    const ImVec2 c((tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f);
    const float r = std::min(w, h) * 0.5f;
    switch (sprite) {
        case ImageSprite::None:
            dl->AddRectFilled(tl, br, ToU32(color, alpha));
            break;
        case ImageSprite::Rounded: {
            // The radius is a fraction of the shorter side: 0.5 on a 200x60 box gives 30, a full
            // pill.
            const float rr = std::clamp(corner, 0.f, 0.5f) * std::min(w, h);
            // A slightly darker lip under the face gives buttons some depth.
            dl->AddRectFilled(ImVec2(tl.x, tl.y + h * 0.06f), br, ToU32(Shade(color, 0.72f), alpha), rr);
            dl->AddRectFilled(tl, ImVec2(br.x, br.y - h * 0.06f), ToU32(color, alpha), rr);
            break;
        }
        case ImageSprite::Circle:
            dl->AddCircleFilled(c, r, ToU32(color, alpha), 48);
            break;
        case ImageSprite::Coin:
            Coin(dl, c, r, color, alpha);
            break;
        case ImageSprite::Hand:
            Hand(dl, tl, br, color, alpha);
            break;
        case ImageSprite::Star: {
            // A larger, darker star shifted down shows as an edge around the face drawn next.
            Star(dl, ImVec2(c.x, c.y + r * 0.08f), r * 1.0f, r * 0.45f, ToU32(Shade(color, 0.7f), alpha));
            Star(dl, c, r * 0.95f, r * 0.42f, ToU32(color, alpha));
            break;
        }
        case ImageSprite::Banner:
            Banner(dl, tl, br, color, alpha);
            break;
    }
}

void DrawImage(const DrawContext& ctx, const Image& img, const Rect& screen, float alpha) {
    ImVec2 tl, br;
    ctx.map.Box(screen, tl, br);
    // Skips anything under half a display point in either direction.
    if (br.x - tl.x < 0.5f || br.y - tl.y < 0.5f) return;
    Color color = img.color;
    // A button on the same object tints its image; not being interactable takes priority over
    // being pressed, and a disabled Button component has no effect.
    if (const Button* b = img.GetComponent<Button>(); b && b->enabled()) {
        if (!b->IsInteractable())
            color = Mul(color, b->disabledTint);
        else if (b->isPressed())
            color = Mul(color, b->pressedTint);
    }
    const float fill = img.visibleFill();
    ImDrawList* dl = ctx.dl;
    switch (img.fillMethod) {
        case FillMethod::None:
            DrawShape(dl, img.sprite, tl, br, color, alpha, img.cornerRadius);
            return;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            if (fill <= 0) return;
            ImVec2 ctl = tl, cbr = br;
            if (img.fillMethod == FillMethod::Horizontal)
                cbr.x = tl.x + (br.x - tl.x) * fill;
            else
                ctl.y = br.y - (br.y - tl.y) * fill;  // fills from the bottom up
            // Clipping the full-size shape keeps its corners undistorted, where a narrower box
            // would squash them. For x from 100 to 300 and a fill of 0.25, the clip ends at 150.
            // Passing true intersects with the clip already set, so a scroll view still cuts the
            // image.
            dl->PushClipRect(ctl, cbr, true);
            DrawShape(dl, img.sprite, tl, br, color, alpha, img.cornerRadius);
            dl->PopClipRect();
            return;
        }
        case FillMethod::Radial: {
            if (fill <= 0) return;
            const ImVec2 c((tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f);
            const bool round = img.sprite == ImageSprite::Circle || img.sprite == ImageSprite::Coin;
            // Other sprites use half the diagonal so the pie reaches the corners: a 30x40 box
            // gives 25, and the clip trims the excess. The sprite affects just this radius; the
            // pie itself is one flat colour.
            const float r = round ? std::min(br.x - tl.x, br.y - tl.y) * 0.5f
                                  : std::hypot(br.x - tl.x, br.y - tl.y) * 0.5f;
            dl->PushClipRect(tl, br, true);
            Pie(dl, c, r, fill, ToU32(color, alpha));
            dl->PopClipRect();
            return;
        }
    }
}

// --- Text -----------------------------------------------------------------------

ImFont* FontFor(bool bold) {
    // Falls back to the other weight, then to ImGui's current font, so a missing file costs the
    // style and not the text.
    ImFont* f = bold ? gBold : gRegular;
    if (!f) f = bold ? gRegular : gBold;
    return f ? f : ImGui::GetFont();
}

// A stretch of text in one style, with scale already applied to its size and width.
struct Segment {
    std::string text;
    float size;  // display points
    bool bold;
    Color color;
    float width;
};

struct Line {
    std::vector<Segment> segs;
    float width = 0, height = 0;
};

/// `wrapWidth` (display points, 0 for none) breaks lines that would run past it.
std::vector<Line> LayOut(const TextLabel& label, float scale, float wrapWidth) {
    std::vector<TextRun> runs;
    // Plain text becomes a single run, so both kinds share the line breaking below.
    if (label.richText)
        runs = ParseRichText(label.text, label.fontSize, label.bold, label.color);
    else
        runs.push_back({label.text, label.fontSize, label.bold, label.color});
    std::vector<Line> lines;
    // BreakLines works in the label's unscaled units, so the width is converted back: 300 points
    // at scale 1.5 is 200 units. The scale must not be zero; DrawLabel returns early for tiny
    // ones.
    for (const TextLine& tl : BreakLines(runs, wrapWidth > 0 ? wrapWidth / scale : 0.f)) {
        Line& line = lines.emplace_back();
        line.height = tl.height * scale;
        for (const TextRun& run : tl.runs) {
            const float size = run.size * scale;
            // Measured with the font and size that DrawLabel draws with, so the pen advance
            // matches the glyphs.
            const float w = FontFor(run.bold)->CalcTextSizeA(size, FLT_MAX, 0, run.text.c_str()).x;
            line.segs.push_back({run.text, size, run.bold, run.color, w});
            line.width += w;
        }
    }
    return lines;
}

// Lays the text out, measures it, lays it out again smaller if it has to shrink, then draws line
// by line from the top.
void DrawLabel(const DrawContext& ctx, const TextLabel& label, const Rect& screen, float contentScale,
               float alpha) {
    if (label.text.empty()) return;
    ImVec2 tl, br;
    ctx.map.Box(screen, tl, br);
    const float boxW = br.x - tl.x, boxH = br.y - tl.y;
    // Text grows and shrinks with its rect (a pill popping in, a banner's scale).
    float scale = ctx.canvasScale * contentScale;
    if (scale <= 1e-4f) return;
    const float wrap = label.wordWrap ? boxW : 0.f;
    std::vector<Line> lines = LayOut(label, scale, wrap);
    auto measure = [&](float& w, float& h) {
        w = h = 0;
        // The 1.1 line spacing has to match `lineH` in the drawing loop, or vertical alignment
        // drifts.
        for (const Line& l : lines) w = std::max(w, l.width), h += l.height * 1.1f;
    };
    float totalW, totalH;
    measure(totalW, totalH);
    if (label.autoShrink && totalW > 0 && totalH > 0 && (totalW > boxW || totalH > boxH) && boxW > 0 &&
        boxH > 0) {
        // Text of 400x60 in a 200x50 box gives min(0.5, 0.83) = 0.5. The factor stops at 0.2, so
        // very long text may still overflow.
        const float k = std::max(0.2f, std::min(boxW / totalW, boxH / totalH));
        // The wrap width stays that of the box, so smaller text may break into fewer lines; hence
        // the second measurement.
        lines = LayOut(label, scale * k, wrap);
        measure(totalW, totalH);
    }
    const Vec2 f = AlignmentFactor(label.alignment);
    // The vertical factor counts from the bottom: 1 puts the text at the top, 0 at the bottom. A
    // negative remainder makes text overflow by the same rule.
    float y = tl.y + (boxH - totalH) * (1.f - f.y);
    ImDrawList* dl = ctx.dl;
    for (const Line& line : lines) {
        float x = tl.x + (boxW - line.width) * f.x;
        // The extra tenth is split above and below the text: a height of 40 gives 44, with 2
        // above.
        const float lineH = line.height * 1.1f;
        for (const Segment& s : line.segs) {
            ImFont* font = FontFor(s.bold);
            // Runs of different sizes share the line's bottom.
            const ImVec2 pos(x, y + (line.height - s.size) + (lineH - line.height) * 0.5f);
            if (label.outline) {
                // Eight offset copies make a thick outline that reads over any background.
                const float o = std::max(1.f, s.size * 0.07f);
                // Multiplying by the run's own alpha fades the outline together with its text.
                const ImU32 oc = ToU32(label.outlineColor, alpha * s.color.a);
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * kPi / 4;
                    dl->AddText(font, s.size, ImVec2(pos.x + std::cos(a) * o, pos.y + std::sin(a) * o), oc,
                                s.text.c_str());
                }
            } else {
                dl->AddText(font, s.size, ImVec2(pos.x, pos.y + s.size * 0.05f),
                            ToU32(Color(0, 0, 0, 0.35f), alpha),
                            s.text.c_str());  // soft shadow
            }
            dl->AddText(font, s.size, pos, ToU32(s.color, alpha), s.text.c_str());
            x += s.width;
        }
        y += lineH;
    }
}

// --- Canvas particles -------------------------------------------------------------

void DrawParticles(const DrawContext& ctx, const ParticleSystem& ps, float alpha) {
    for (const Particle& p : ps.particles()) {
        const Color c = ps.ColorAt(p);
        const float size = ps.SizeAt(p);
        if (c.a * alpha <= 0.003f || size <= 0) continue;
        // Particle x and y are canvas coordinates; z is ignored.
        const Vec2 screen = CanvasToScreen(ctx.canvas, Vec2(p.position.x, p.position.y));
        const ImVec2 at = ctx.map.Point(screen);
        const float r = size * 0.5f * ctx.canvasScale;
        if (ps.coinSprite) {
            // A turning coin: squeeze it sideways with its spin.
            const float k = std::max(0.25f, std::fabs(std::cos(p.spin * math::kDeg2Rad)));
            // The floor on k keeps an edge-on coin visible. At a spin of 60 degrees k is 0.5,
            // giving a golden slab half as wide as it is tall; above 0.6 the full round coin is
            // drawn without squeezing.
            const ImVec2 tl(at.x - r * k, at.y - r), br(at.x + r * k, at.y + r);
            if (k > 0.6f)
                Coin(ctx.dl, at, r, c, alpha);
            else
                DrawShape(ctx.dl, ImageSprite::Rounded, tl, br, Mul(Color(0.9f, 0.62f, 0.1f), c), alpha,
                          0.5f);
        } else {
            ctx.dl->AddCircleFilled(at, r, ToU32(c, alpha), 16);
        }
    }
}

// --- Tree walk --------------------------------------------------------------------

// Each element's frame comes from its parent's: a pass costs one step per
// element, rows included.
void DrawNode(const DrawContext& ctx, const Transform* t, const Frame& frame, float parentAlpha) {
    // An object draws its image, label and particles before its children, so children appear on
    // top. Inactive objects hide their whole subtree.
    const SceneObject* o = t->gameObject();
    if (!o->activeSelf()) return;
    float alpha = parentAlpha;
    // Opacity multiplies down the tree: a group at 0.5 inside another at 0.5 gives 0.25.
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled()) alpha *= math::Clamp01(g->alpha);
    if (alpha <= 0.002f) return;
    // Objects without a rect draw no image or label, but their particles and children are still
    // visited.
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt) {
        const Rect screen = ScreenRectOf(frame);
        // A rect of no size (scaled to zero, or collapsed) shows nothing of its own.
        if (screen.size().x > 0.f && screen.size().y > 0.f) {
            if (const Image* img = o->GetComponent<Image>(); img && img->enabled())
                DrawImage(ctx, *img, screen, alpha);
            if (const TextLabel* l = o->GetComponent<TextLabel>(); l && l->enabled())
                DrawLabel(ctx, *l, screen, ContentScaleOf(frame), alpha);
        }
    }
    for (const ParticleSystem* ps : o->GetComponents<ParticleSystem>())
        if (ps->enabled() && ps->onCanvas) DrawParticles(ctx, *ps, alpha);
    bool clipped = false;
    if (const ScrollRect* s = o->GetComponent<ScrollRect>(); s && s->enabled()) {
        // Without a viewport of its own the scroll view clips to its own rect. The clip starts
        // after the object's own drawing, so it applies to the children alone.
        const RectTransform* view = s->viewport.Get() ? s->viewport.Get() : rt;
        if (view) {
            ImVec2 tl, br;
            // The frame at hand is reused for the object's own rect; a separate viewport needs its
            // own lookup.
            ctx.map.Box(view == rt ? ScreenRectOf(frame) : ScreenRectOf(view), tl, br);
            ctx.dl->PushClipRect(tl, br, true);
            clipped = true;
        }
    }
    const auto& kids = t->children();
    std::vector<Frame> frames;
    // Fills one frame per child in the order of `kids`, which the shared index below depends on.
    ChildFrames(t, frame, frames);
    for (size_t i = 0; i < kids.size(); ++i) DrawNode(ctx, kids[i], frames[i], alpha);
    // Has to pair with the push above, or the clip would carry over to siblings drawn later.
    if (clipped) ctx.dl->PopClipRect();
}

}  // namespace

// Needs a live ImGui context and has to come before ImGuiRenderer::Init, which uploads the atlas.
void LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    gBold = io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                         kAtlasFontPixels);
    gRegular =
        io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kAtlasFontPixels);
    if (!gBold || !gRegular) {
        Log::Warning("UI fonts not found; falling back to ImGui's default font");
        // With one font loaded, FontFor covers for the other; the default is added when both are
        // missing.
        if (!gBold && !gRegular) io.Fonts->AddFontDefault();
    }
    // Layout outside the drawing (a console sizing its wrapped text) measures with these fonts.
    SetTextMeasurer([](const std::string& text, float size, bool bold) {
        // The same measurement as in LayOut, so sizes worked out elsewhere agree with what is
        // drawn. The font is looked up at each call.
        return FontFor(bold)->CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x;
    });
}

namespace {

// The window depth rides in the callback's pointer (a float's bits).
void* DepthAsData(float depth) {
    // Copies the bits because converting the value would drop the fraction: 0.5 travels as
    // 0x3F000000. The pointer is a carrier and is not dereferenced.
    uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
}

// Runs while the draw data is being rendered, long after DrawUi has returned, so the depth has to
// travel inside the command.
void BeginWorldUiCallback(const ImDrawList*, const ImDrawCmd* cmd) {
    const uint32_t bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cmd->UserCallbackData));
    float depth;
    std::memcpy(&depth, &bits, sizeof depth);
    GlRenderer::BeginWorldUi(depth);
}

void EndWorldUiCallback(const ImDrawList*, const ImDrawCmd*) { GlRenderer::EndWorldUi(); }

}  // namespace

// With a null `viewProjection`, world-space canvases are drawn without the depth callbacks.
void DrawUi(World& world, Vec2 screenPixels, const Mat4* viewProjection) {
    // Also protects the divisions by the screen size below.
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return;
    const ImGuiIO& io = ImGui::GetIO();
    DrawContext ctx;
    // The background list lies behind all ImGui windows, so developer tools stay on top of the
    // game's UI.
    ctx.dl = ImGui::GetBackgroundDrawList();
    ctx.map.screen = screenPixels;
    ctx.map.toPoints = Vec2(io.DisplaySize.x / screenPixels.x, io.DisplaySize.y / screenPixels.y);

    std::vector<Canvas*> roots;
    // A nested canvas is skipped here because the walk of its root reaches it; listing it too
    // would draw it twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && !CanvasOf(c->transform()->parent())) roots.push_back(c);
    // The stable sort keeps canvases with equal sortingOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) {
        ctx.canvas = c;
        ctx.canvasScale = c->scaleFactor() * ctx.map.toPoints.y;
        if (c->renderMode == RenderMode::WorldSpace) {
            // Roughly: canvas units to pixels from the projected width of the canvas.
            const Rect r = ScreenRectOf(c->GetComponent<RectTransform>());
            const Vec2 size = c->size();
            if (r.size().x <= 0 || size.x <= 0) continue;
            // A canvas 900 units wide that covers 270 pixels gives 0.3 pixels per unit, then
            // converted to points.
            ctx.canvasScale = r.size().x / size.x * ctx.map.toPoints.y;
            if (viewProjection) {
                // The canvas as a whole sits at its centre's depth (a hair
                // nearer, so the element it floats over never hides it).
                const Vec4 clip = *viewProjection * Vec4(c->transform()->position(), 1);
                if (clip.w <= 0) continue;  // behind the camera
                // Maps normalised depth from -1..1 to 0..1: z/w = 0.9 gives 0.95, less the small
                // bias 0.9499.
                const float depth = std::clamp((clip.z / clip.w) * 0.5f + 0.5f - 1e-4f, 0.f, 1.f);
                // The two callbacks bracket this canvas's commands in the list, so the depth
                // applies to them alone; an early exit between them would leave the world mode on.
                ctx.dl->AddCallback(&BeginWorldUiCallback, DepthAsData(depth));
                // The walk starts at the canvas, so the opacity of groups above it has to be
                // passed in.
                DrawNode(ctx, c->transform(), FrameOf(c->transform()), GroupAlpha(c->transform()->parent()));
                ctx.dl->AddCallback(&EndWorldUiCallback, nullptr);
                continue;
            }
        }
        DrawNode(ctx, c->transform(), FrameOf(c->transform()), GroupAlpha(c->transform()->parent()));
    }
}

}  // namespace platform::ui
