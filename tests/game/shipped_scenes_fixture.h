#pragma once
// The game fixture playing the project's own scene files, with the game
// manager's statics reset around each test.
#include "game/game_fixture.h"
#include "game/progress/game_manager.h"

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
};

}  // namespace game_testing
