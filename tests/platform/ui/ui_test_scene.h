#pragma once
// Small UI scenes built in code for the UI tests.
#include <string>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace ui_test {

using namespace platform;

inline Canvas* MakeCanvas(World& w, const std::string& name = "Canvas", int order = 0) {
    SceneObject* o = w.CreateObject(name);
    o->AddComponent<RectTransform>();
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
}

/// An element under `parent`, anchored at the parent's centre unless told.
inline RectTransform* MakeRect(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                               Vec2 anchor = Vec2(0.5f)) {
    SceneObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

/// A button with an image; counts its clicks into `clicks`.
inline Button* MakeButton(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                          int* clicks) {
    RectTransform* rt = MakeRect(w, parent, name, pos, size);
    rt->gameObject()->AddComponent<Image>()->sprite = ImageSprite::Rounded;
    Button* b = rt->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(clicks, [clicks] { ++*clicks; });
    return b;
}

/// Presses at a screen point and releases at another, one frame each.
inline void Tap(World& w, Vec2 down, Vec2 up) {
    w.input().Press(down);
    w.Step(1.f / 60.f);
    w.input().Release(up);
    w.Step(1.f / 60.f);
}
inline void Tap(World& w, Vec2 at) { Tap(w, at, at); }

inline Vec2 CenterOf(Component* c) { return ui::ScreenRectOf(c->GetComponent<RectTransform>()).center(); }

}  // namespace ui_test
