#pragma once
// The game fixture playing the project's own scene files, with the game
// manager's statics reset around each test.
#include <string>

#include "game/game_fixture.h"
#include "game/progress/game_manager.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace game_testing {

class ShippedScenesFixture : public GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        Gloopa::GameManager::ResetStaticsForTests();
        UseSceneFiles();
    }
    void TearDown() override {
        GameFixture::TearDown();
        Gloopa::GameManager::ResetStaticsForTests();
    }

    /// A finger's press and release on the middle of the named, showing UI
    /// element, a frame each.
    void Tap(const std::string& name) {
        platform::SceneObject* o = world->Find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        const platform::Vec2 c =
            platform::ui::ScreenRectOf(o->GetComponent<platform::RectTransform>()).center();
        Press(c.x, c.y);
        Frames(1);
        Release(c.x, c.y);
        Frames(1);
    }
    /// The text of a button's "Label" child.
    std::string Label(const std::string& button) {
        return world->Find(button)
            ->transform()
            ->Find("Label")
            ->gameObject()
            ->GetComponent<platform::TextLabel>()
            ->text;
    }
};

}  // namespace game_testing
