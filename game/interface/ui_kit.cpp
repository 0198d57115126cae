/*
 * Creates UI objects in code and returns pointers that the caller can adjust further. Rect makes
 * the object and its placement, and Fill, Label and MakeButton are built on it; Paint adds an
 * image to a rect that already exists. MakeButton joins them into a painted rect with a text
 * child, which ButtonLabel finds again later.
 */
#include "game/interface/ui_kit.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Gloopa::UiKit {

using platform::Vec2;

platform::Color Hex(unsigned rgb, float alpha) {
    // 0xFFB627 splits into 255, 182 and 39, giving about 1.0, 0.71 and 0.15. Bits above the lowest
    // 24 are dropped, so opacity comes from alpha alone.
    return platform::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
                           static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                           static_cast<float>(rgb & 0xFF) / 255.f, alpha);
}

platform::RectTransform* Rect(platform::Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                              Vec2 size) {
    platform::World* w = parent->gameObject()->world();
    platform::SceneObject* o = w->CreateObjectIn(*parent->gameObject()->scene(), name, parent);
    // The new object takes its parent's layer as well as its scene, so it is treated like the UI
    // around it.
    o->SetLayer(parent->gameObject()->layer());
    auto* rt = o->AddComponent<platform::RectTransform>();
    // With both anchors on one point the rect does not stretch: sizeDelta is its plain size, and
    // offset runs from that point to its centre.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = Vec2(0.5f, 0.5f);
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return rt;
}

platform::RectTransform* Fill(platform::Transform* parent, const std::string& name) {
    platform::RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->StretchToParent();
    return rt;
}

platform::Image* Paint(platform::RectTransform* rt, platform::Color c, float cornerRadius,
                       bool catchesTouches) {
    auto* img = rt->gameObject()->AddComponent<platform::Image>();
    img->color = c;
    // A radius of 0 means no sprite; callers may set another one afterwards, as the gift screen
    // does for its coins.
    img->sprite = cornerRadius > 0 ? platform::ImageSprite::Rounded : platform::ImageSprite::None;
    img->cornerRadius = cornerRadius;
    img->raycastTarget = catchesTouches;
    return img;
}

platform::TextLabel* Label(platform::Transform* parent, const std::string& text, float fontSize,
                           platform::Color color) {
    // ButtonLabel looks this child up by the name "Label", so the two must change together.
    platform::RectTransform* rt = Fill(parent, "Label");
    auto* t = rt->gameObject()->AddComponent<platform::TextLabel>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

platform::Button* MakeButton(platform::Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                             Vec2 size, platform::Color color, const std::string& text, float fontSize,
                             std::function<void()> onClick) {
    platform::RectTransform* rt = Rect(parent, name, anchor, offset, size);
    Paint(rt, color, 0.5f);
    auto* b = rt->gameObject()->AddComponent<platform::Button>();
    // An empty onClick adds no listener, which leaves the caller free to attach one later.
    if (onClick) b->onClick.AddListener(b, std::move(onClick));
    Label(rt->transform(), text, fontSize);
    return b;
}

platform::TextLabel* ButtonLabel(platform::Button* b) {
    if (!b) return nullptr;
    platform::Transform* t = b->transform()->Find("Label");
    // Gives null when the child or its text is missing, so callers test the result before use.
    return t ? t->gameObject()->GetComponent<platform::TextLabel>() : nullptr;
}

}  // namespace Gloopa::UiKit
