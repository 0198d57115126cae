/*
 * Looks up the shape and movement components on its own object once, when it wakes, and from then
 * on hands out those stored references through two getters.
 */
#include "game/ball/player_manager.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "platform/core/reflect.h"

namespace Gloopa {

Gloopa::JellyShaper* PlayerManager::JellyShaper() const { return jellyShaper.Get(); }
Gloopa::BallMovement* PlayerManager::BallMovement() const { return ballMovement.Get(); }

void PlayerManager::Awake() {
    jellyShaper.Reset(GetComponent<Gloopa::JellyShaper>());
    ballMovement.Reset(GetComponent<Gloopa::BallMovement>());
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::PlayerManager, "PlayerManager") {}
