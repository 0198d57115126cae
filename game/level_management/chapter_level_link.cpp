#include "game/level_management/chapter_level_link.h"

#include "game/ball/ball_movement.h"
#include "game/progress/currency_manager.h"
#include "game/stage/gameplay_manager.h"
#include "game/template_screens/tap_to_play.h"
#include "platform/core/prefs_transaction.h"
#include "platform/core/reflect.h"
#include "platform/physics/rigidbody.h"

namespace Gloopa {

void ChapterLevelLink::Awake() {
    levelEnded_ = GameplayManager::OnLevelEnded.Subscribe(
        this, [] { ChapterFlow::WinGame(); }, this);
    levelCoins_ = GameplayManager::OnLevelEndedCurrency.Subscribe(
        this,
        [](int coins) {
            // The coins and the advance are one save: a process killed at any
            // moment after it neither replays the level nor pays it twice.
            platform::PrefsTransaction save;
            CurrencyManager::AddCurrency(coins);
            ChapterFlow::BankNextLevel();
        },
        this);
    spike_ = GameplayManager::OnBallHitSpike.Subscribe(
        this, [] { ChapterFlow::LoseGame(); }, this);
    tapped_ = TapToPlay::OnTapped.Subscribe(
        this, [] { ChapterFlow::PauseGame(false); }, this);
    unpaused_ = ChapterFlow::OnUnpauseGame(
        this,
        [this] {
            // Only the first unpause (the tap) drops the ball: a resume from
            // the pause menu must not switch gravity on in a transport's passage.
            if (released_) return;
            released_ = true;
            BallMovement* ball = BallMovement::Instance();
            if (platform::Rigidbody* body = ball ? ball->rb.Get() : nullptr) body->SetUseGravity(true);
        },
        this);
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::ChapterLevelLink, "ChapterLevelLink") {}
