/*
 * Judges from geometry alone, without playing, whether the ball could touch each coin of a level.
 * One world serves all scenes in turn: each is loaded and stepped once, then its coins are held
 * against a ring around the tower axis, a height range spanned by the stages, and the colliders at
 * the coin's centre. The results run parallel to the scene list, even when set-up fails, because
 * the level report pairs them by index.
 */
#include "app/level_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/engine_setup.h"
#include "game/ball/ball_movement.h"
#include "game/stage/collectable.h"
#include "game/stage/stage.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace gloopa_app {

namespace {

std::string PathOf(const platform::SceneObject* o) {
    std::string p = o->name();
    for (const platform::Transform* t = o->transform()->parent(); t; t = t->parent())
        p = t->gameObject()->name() + "/" + p;
    return p;
}

float HorizontalDistance(platform::Vec3 a, platform::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

CoinCheck CheckLoaded(platform::World& world) {
    CoinCheck out;
    Gloopa::BallMovement* ball = Gloopa::BallMovement::Instance();
    platform::SceneObject* pivot = world.FindWithTag("MainPivot");
    if (!ball || !pivot) {
        out.error = "no ball or no main pivot";
        return out;
    }
    const platform::Vec3 axis = pivot->transform()->position();
    // The ball's distance from the axis right after loading stands for its orbit in the whole
    // level.
    const float orbit = HorizontalDistance(ball->transform()->position(), axis);
    float ballRadius = 0.5f;
    if (auto* s = ball->GetComponent<platform::SphereCollider>())
        ballRadius = s->radius * ball->transform()->lossyScale().x;
    // With no stage in the scene the range stays inverted, so no coin can pass the height test.
    float low = 1e9f, high = -1e9f;
    for (Gloopa::Stage* s : world.FindObjectsOfType<Gloopa::Stage>()) {
        const float y = s->transform()->position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    // The upper end already includes the ball's size, which is why the height test below widens
    // only the lower end by reach.
    high += ball->maxHeight + ballRadius;
    for (Gloopa::Collectable* c : world.FindObjectsOfType<Gloopa::Collectable>()) {
        ++out.coins;
        const platform::Vec3 p = c->transform()->position();
        float reach = ballRadius;
        if (auto* s = c->GetComponent<platform::SphereCollider>())
            reach += s->radius * c->transform()->lossyScale().x;
        // With an orbit of 3, a ball radius of 0.5 and a coin radius of 0.25, coins between 2.25
        // and 3.75 from the axis pass.
        const float off = std::fabs(HorizontalDistance(p, axis) - orbit);
        char why[160] = {0};
        if (off > reach) {
            std::snprintf(why, sizeof why, "%.2f off the ball's orbit", off);
        } else if (p.y < low - reach || p.y > high) {
            std::snprintf(why, sizeof why, "at height %.2f, outside the tower's %.2f to %.2f", p.y, low,
                          high);
        } else {
            for (platform::Collider* hit :
                 platform::Physics::OverlapSphere(p, 0.05f, platform::kAllLayers, false)) {
                // The probe also finds the coin's own collider and may find the ball; neither
                // blocks the coin.
                if (hit->gameObject() == c->gameObject() || hit->gameObject()->CompareTag("Player")) continue;
                std::snprintf(why, sizeof why, "inside solid %s", PathOf(hit->gameObject()).c_str());
                break;
            }
        }
        if (why[0])
            out.problems.push_back("coin " + PathOf(c->gameObject()) + " cannot be reached: " + why);
        else
            ++out.reachable;
    }
    return out;
}

}  // namespace

std::vector<CoinCheck> CheckCoins(const Options& opts, const std::vector<std::string>& scenes) {
    std::vector<CoinCheck> out;
    platform::World world;
    world.SetPrefs(platform::Prefs::InMemory());
    EngineSetup setup;
    Options o = opts;
    o.dataDir.clear();
    if (std::string err = setup.Init(world, o); !err.empty()) {
        for (size_t i = 0; i < scenes.size(); ++i) out.push_back({0, 0, {}, err});
        return out;
    }
    for (const std::string& scene : scenes) {
        // The count keeps running across scenes, so only the difference tells whether this scene's
        // load or first step logged something.
        const int errorsBefore = platform::Log::ErrorCount();
        world.LoadScene(scene);
        world.FlushSceneLoads();
        world.Step(1.f / 60.f);  // bodies join the physics world on their first frame
        CoinCheck c = platform::Log::ErrorCount() > errorsBefore
                          ? CoinCheck{0, 0, {}, "the scene logged errors"}
                          : CheckLoaded(world);
        out.push_back(c);
    }
    return out;
}

}  // namespace gloopa_app
