#pragma once
// Small builders for screens made in code (the shop, the pause and settings
// screens, the daily gift): a rect under a parent, placed by one anchor point
// and an offset in canvas units, with an image, a label or a button on it.
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class SceneObject;
class TextLabel;
class Transform;
}  // namespace platform

namespace Gloopa::UiKit {

/// A colour from 0xRRGGBB and an alpha.
platform::Color Hex(unsigned rgb, float alpha = 1.f);

/// A rect under `parent`, its centre at `anchor` (0..1 of the parent) + `offset`.
platform::RectTransform* Rect(platform::Transform* parent, const std::string& name, platform::Vec2 anchor,
                              platform::Vec2 offset, platform::Vec2 size);
/// A rect that fills its parent.
platform::RectTransform* Fill(platform::Transform* parent, const std::string& name);
/// A rounded (or other sprite) image on the rect's object.
platform::Image* Paint(platform::RectTransform* rt, platform::Color c, float cornerRadius = 0.3f,
                       bool catchesTouches = true);
/// A label filling `parent`.
platform::TextLabel* Label(platform::Transform* parent, const std::string& text, float fontSize,
                           platform::Color color = {1, 1, 1, 1});
/// A rounded button with a centred label; `onClick` runs on each click.
platform::Button* MakeButton(platform::Transform* parent, const std::string& name, platform::Vec2 anchor,
                             platform::Vec2 offset, platform::Vec2 size, platform::Color color,
                             const std::string& text, float fontSize, std::function<void()> onClick);
/// The label of a button made above.
platform::TextLabel* ButtonLabel(platform::Button* b);

}  // namespace Gloopa::UiKit
