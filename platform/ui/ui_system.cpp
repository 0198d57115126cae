#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text_label.h"

namespace platform {

namespace {

// The component of `o` that catches touches, if any: a touchable image or
// label, or a button without graphics of its own.
Component* TouchTarget(const SceneObject* o) {
    if (Image* i = o->GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return i;
    if (TextLabel* l = o->GetComponent<TextLabel>(); l && l->enabled() && l->raycastTarget) return l;
    if (Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

template <class T>
T* EnabledInParents(const Transform* t) {
    for (; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>(); c && c->enabled()) return c;
    return nullptr;
}

// Depth first, last drawn first: children are drawn after their parent and
// later siblings after earlier ones, so the first hit is the topmost. Each
// element's frame comes from its parent's, so a pass costs one step per element.
Component* Visit(const Transform* t, const ui::Frame& frame, Vec2 screen) {
    const SceneObject* o = t->gameObject();
    if (!o->activeSelf()) return nullptr;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return nullptr;  // the whole subtree lets touches through
    const RectTransform* rt = o->GetComponent<RectTransform>();
    bool childrenVisible = true;
    if (ScrollRect* s = o->GetComponent<ScrollRect>(); s && s->enabled()) {
        // Content outside the view is clipped, for touches as for drawing.
        if (RectTransform* view = s->viewport.Get())
            childrenVisible = ui::ScreenRectOf(view).Contains(screen);
        else if (rt)
            childrenVisible = ui::ScreenRectOf(frame).Contains(screen);
    }
    if (childrenVisible) {
        const auto& kids = t->children();
        std::vector<ui::Frame> frames;
        ui::ChildFrames(t, frame, frames);
        for (size_t i = kids.size(); i-- > 0;)
            if (Component* hit = Visit(kids[i], frames[i], screen)) return hit;
    }
    if (Component* target = TouchTarget(o))
        if (rt && ui::ScreenRectOf(frame).Contains(screen)) return target;
    return nullptr;
}

}  // namespace

UiSystem::Hit UiSystem::Raycast(Vec2 screen) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.FindObjectsOfType<Canvas>())
        if (c->enabled() && !ui::CanvasOf(c->transform()->parent())) roots.push_back(c);
    // Highest sorting order first; among equals the later canvas is on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Hit hit;
    for (size_t i = roots.size(); i-- > 0 && !hit.target;) {
        const Transform* root = roots[i]->transform();
        // Groups above the canvas object count too.
        if (!ui::GroupBlocksRaycasts(root->parent())) continue;
        hit.target = Visit(root, ui::FrameOf(root), screen);
    }
    if (!hit.target) return hit;
    const Transform* t = hit.target->transform();
    hit.button = EnabledInParents<Button>(t);
    hit.scroll = EnabledInParents<ScrollRect>(t);
    hit.scrollbar = EnabledInParents<Scrollbar>(t);
    return hit;
}

void UiSystem::OnFrameBegin(World& w) {
    Input& in = w.input();
    const Vec2 p = in.mousePosition();
    if (in.GetMouseButtonDown(0)) Press(p);
    if (down_ && in.GetMouseButton(0)) Move(p);
    if (down_ && in.GetMouseButtonUp(0)) Release(p);
}

void UiSystem::Press(Vec2 p) {
    down_ = true;
    dragging_ = false;
    pressPos_ = lastPos_ = p;
    lastMoveTime_ = static_cast<float>(world_.clock().unscaledTime);
    dragVelocity_ = Vec2(0);
    const Hit hit = Raycast(p);
    pressed_.Reset(hit.button && hit.button->IsInteractable() ? hit.button : nullptr);
    if (Button* b = pressed_.Get()) b->pressed_ = true;
    scroll_.Reset(hit.scroll && hit.scroll->ScrollsOnDrag() ? hit.scroll : nullptr);
    scrollbar_.Reset(hit.scrollbar && hit.scrollbar->interactable ? hit.scrollbar : nullptr);
}

void UiSystem::Move(Vec2 p) {
    const Vec2 delta = p - lastPos_;
    const float now = static_cast<float>(world_.clock().unscaledTime);
    if (!dragging_ && glm::length(p - pressPos_) > dragThreshold && (scroll_.Get() || scrollbar_.Get())) {
        // A drag on a scroll view takes the touch from the button under it.
        dragging_ = true;
        if (Button* b = pressed_.Get()) b->pressed_ = false;
        pressed_.Reset();
        if (ScrollRect* s = scroll_.Get()) s->dragging_ = true;
    }
    if (dragging_ && delta != Vec2(0)) {
        if (Scrollbar* bar = scrollbar_.Get()) {
            const ui::Rect r = ui::ScreenRectOf(bar->GetComponent<RectTransform>());
            const float travel = r.size().y * (1.f - math::Clamp01(bar->size));
            if (travel > 0) bar->SetValue(bar->value + delta.y / travel);
        } else if (ScrollRect* s = scroll_.Get()) {
            const Canvas* c = ui::CanvasOf(s->transform());
            const Vec2 d = ui::ScreenToCanvas(c, delta);
            s->DragBy(d);
            const float dt = now - lastMoveTime_;
            if (dt > 0) dragVelocity_ = d / dt;
        }
    }
    if (delta != Vec2(0)) lastMoveTime_ = now;
    lastPos_ = p;
}

void UiSystem::Release(Vec2 p) {
    down_ = false;
    Button* b = pressed_.Get();
    pressed_.Reset();
    if (b) {
        b->pressed_ = false;
        // Clicked only when released over the same button.
        if (Raycast(p).button == b) b->Click();
    }
    if (ScrollRect* s = scroll_.Get(); s && dragging_) {
        s->dragging_ = false;
        // A finger that stopped before lifting does not fling.
        const float idle = static_cast<float>(world_.clock().unscaledTime) - lastMoveTime_;
        s->Fling(idle < 0.1f ? dragVelocity_ : Vec2(0));
    }
    scroll_.Reset();
    scrollbar_.Reset();
    dragging_ = false;
}

}  // namespace platform
