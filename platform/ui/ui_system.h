#pragma once
// Touch dispatch for the UI. Created by the first Canvas that wakes
// (world.System<UiSystem>()); at the start of each frame it reads the primary
// button (mouse button 0, also driven by the first finger) and its position,
// finds the topmost touchable element under it and presses, releases, clicks
// buttons and drags scroll views. Headless runs and the autoplay bot click by
// pushing input: Press(ScreenRectOf(button).center()), then Release there.
#include <vector>

#include "platform/core/world.h"
#include "platform/core/world_system.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class UiSystem : public WorldSystem {
  public:
    explicit UiSystem(World& world) : world_(world) {}

    void OnFrameBegin(World& w) override;

    /// What a touch at a screen point hits, if anything.
    struct Hit {
        Component* target = nullptr;   // the graphic (or button) that caught it
        Button* button = nullptr;      // the button it belongs to, if any
        ScrollRect* scroll = nullptr;  // the scroll view around it, if any
        Scrollbar* scrollbar = nullptr;
    };
    Hit Raycast(Vec2 screen) const;
    /// True when the point is over a UI element that catches touches (game
    /// code uses it to ignore swipes that start on buttons).
    bool IsPointerOverUi(Vec2 screen) const { return Raycast(screen).target != nullptr; }
    /// The interactable button under a screen point, if any.
    Button* InteractableButtonAt(Vec2 screen) const;
    /// True in a frame whose release ends a tap that neither began nor ended
    /// over an interactable button: a tap on the screen itself, which game
    /// code may act on. A tap on a button is the button's alone.
    bool TapOnNoButton() const;
    /// The latest press began over an interactable button.
    bool PressBeganOnButton() const { return pressOnButton_; }

    /// Touch moves beyond this many screen pixels turn a press into a drag.
    float dragThreshold = 12.f;

  private:
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);

    World& world_;
    bool down_ = false;
    Vec2 pressPos_{0}, lastPos_{0};
    float lastMoveTime_ = 0;
    Vec2 dragVelocity_{0};
    Ref<Button> pressed_;
    Ref<ScrollRect> scroll_;
    Ref<Scrollbar> scrollbar_;
    bool dragging_ = false;
    bool pressOnButton_ = false;         // the latest press began over a button
    long long tapOnNoButtonFrame_ = -1;  // frame of the latest tap on no button
};

}  // namespace platform
