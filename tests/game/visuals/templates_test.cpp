/*
 * Instantiates the authored templates in an otherwise empty level and checks that they run without
 * log output, have their references wired, fit the screen and react to a falling ball. The fixture
 * applies the project settings first, then loads a scene whose factory adds nothing, so the
 * objects present are those a test makes. Make() places a template and reports a failure with its
 * name. Tests then step time or read layout directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shape_changer.h"
#include "game/ball/jelly_shaper.h"
#include "game/coin_ui/coin_collected_on_ui.h"
#include "game/coin_ui/currency_hud.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/shape/shift_flask.h"
#include "game/stage/collectable.h"
#include "game/stage/hazards/fire_pipe.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/assets/asset_database.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace platform;
using namespace Gloopa;

namespace {

struct TemplateWorld : game_testing::GameFixture {
    AssetDatabase db{std::string(GLOOPA_SOURCE_DIR) + "/assets"};

    void SetUp() override {
        GameFixture::SetUp();
        ProjectSettings settings;
        // An empty message means the settings were read. They are applied before the level is
        // loaded, so the scene already runs under them.
        ASSERT_EQ(db.LoadSettings(settings).message(), "");
        settings.Apply(*world);
        // The factory leaves the scene bare. The name Level1 therefore brings no level content
        // that could add log lines or collide with the ball.
        world->SetSceneFactory([](World&, Scene&) { return std::string(); });
        LoadNow("Level1");
    }
    // A failed build is recorded with the template's name and the loader's error, and null is
    // returned; the test itself is not stopped here.
    SceneObject* Make(const std::string& name, Vec3 at = Vec3(0)) {
        std::string error;
        SceneObject* o = db.InstantiateTemplate(*world, name, at, Quat(1, 0, 0, 0), nullptr, &error);
        EXPECT_NE(o, nullptr) << name << ": " << error;
        return o;
    }
};

}  // namespace

TEST_F(TemplateWorld, EveryTemplateBuildsAndRunsWithoutComplaint) {
    const std::vector<std::string> names = {
        "ball_visible_part", "level_canvas",         "pickups/coin",      "pickups/coin_classic",
        "pickups/flask",     "pickups/flask_sphere", "pickups/flask_box", "pickups/flask_pyramid",
        "pickups/jelly_tv",  "pickups/fire_pipe",    "pickups/cushion",   "pickups/level_vfx",
        "pickups/win_visual"};
    // All thirteen are put at the origin and run together for a second, so trouble between
    // templates shows up as well as trouble within one.
    for (const std::string& n : names) Make(n);
    Seconds(1.f);
    for (const std::string& line : logLines) ADD_FAILURE() << line;
    // Every animator found its controller.
    for (Animator* a : world->FindObjectsOfType<Animator>(true))
        EXPECT_TRUE(a->isReady()) << a->transform()->Path();
}

TEST_F(TemplateWorld, VisiblePartHasOneCompleteVisualPerShape) {
    // The child names are listed in enum order, which lets index i serve for both the lookup and
    // the expected shapeType.
    SceneObject* part = Make("ball_visible_part");
    const char* names[] = {"Sphere", "Box", "Pyramid"};
    for (int i = 0; i < 3; ++i) {
        Transform* t = part->transform()->Find(names[i]);
        ASSERT_NE(t, nullptr) << names[i];
        auto* v = t->gameObject()->GetComponent<BallVisuals>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->shapeType, static_cast<JellyShapeType>(i));
        // A reference the template leaves unset would be null here, so one expression covers the
        // five links a visual needs.
        EXPECT_TRUE(v->renderer && v->anim && v->face && v->trail && v->deathFX) << names[i];
        EXPECT_EQ(v->renderer->material.shader, "jelly");
        EXPECT_NE(v->face->GetComponent<Animator>(), nullptr);
    }
}

TEST_F(TemplateWorld, CanvasButtonsAreWhereAFingerCanPressThem) {
    SceneObject* canvas = Make("level_canvas");
    Frames(1);
    auto* cm = canvas->GetComponent<CanvasManager>();
    ASSERT_NE(cm, nullptr);
    EXPECT_TRUE(cm->startScreen && cm->retryScreen && cm->nextLevelScreen && cm->victoryBanner &&
                cm->levelLabelObj && cm->levelLabel1 && cm->levelLabel2 && cm->tutorialObj &&
                cm->currencyHud && cm->collectedOnUI && cm->flyingCoins);
    // The buttons are measured against a screen of 540 by 960, with the origin at one corner.
    const ui::Rect screen{{0, 0}, {540, 960}};
    for (Button* b : {cm->startScreenButton.Get(), cm->retryButton.Get(), cm->nextLevelButton.Get()}) {
        ASSERT_NE(b, nullptr);
        b->gameObject()->SetActive(true);
        // A button may sit inside a hidden screen, so each ancestor up to the root is shown before
        // the rectangle is read.
        for (Transform* p = b->transform()->parent(); p; p = p->parent()) p->gameObject()->SetActive(true);
        const ui::Rect r = ui::ScreenRectOf(b->GetComponent<RectTransform>());
        EXPECT_GE(r.size().x, 200.f) << b->name() << ": big enough for a thumb";
        EXPECT_GE(r.size().y, 90.f) << b->name();
        // With both opposite corners inside, the whole rectangle is on the screen.
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << b->name();
    }
}

TEST_F(TemplateWorld, BallFallingThroughPickupsTakesThem) {
    Record(Collectable::OnCollectableCollected);
    Record(JellyShapeChanger::OnMustChangeShape);
    Make("pickups/coin");
    // The flask is 3 below the coin, so the ball, which starts 3 above the coin's origin, meets
    // the coin first and both in a single fall.
    Make("pickups/flask_pyramid", Vec3(0, -3, 0));
    world->BeginBuild();
    SceneObject* ball = world->CreateObject("Ball");
    ball->SetTag("Player");
    ball->transform()->SetPosition({0, 3, 4});
    // A falling ball gains speed and could pass a thin collider between two physics steps;
    // continuous detection prevents that.
    ball->AddComponent<Rigidbody>()->continuousDetection = true;
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    world->EndBuild();
    Seconds(1.5f);
    EXPECT_EQ(Count("Collectable.OnCollectableCollected"), 1);
    // Fatal, because the next line reads element 0 of the recorded events.
    ASSERT_EQ(Count("JellyShapeChanger.OnMustChangeShape"), 1);
    // Recorded arguments are text and a shape is written with its quotes, so the quotes belong to
    // the expected value.
    EXPECT_EQ(Of("JellyShapeChanger.OnMustChangeShape")[0].args[0], "\"Pyramid\"");
    // Both components must be gone from the world, so a pickup that was merely hidden would not
    // satisfy this.
    EXPECT_EQ(world->FindObjectOfType<Collectable>(true), nullptr);
    EXPECT_EQ(world->FindObjectOfType<ShiftFlask>(true), nullptr);
}

TEST_F(TemplateWorld, InPlayHudPiecesDoNotCoverEachOther) {
    // Shown together while the ball bounces: the level label, the coin gain
    // that pops up on a pickup, the tutorial hint.
    SceneObject* canvas = Make("level_canvas");
    Frames(1);
    auto* cm = canvas->GetComponent<CanvasManager>();
    ASSERT_NE(cm, nullptr);
    // A missing collectedOnUI becomes a null entry, which the loop reports by its label instead of
    // dereferencing it.
    const std::vector<std::pair<const char*, SceneObject*>> pieces = {
        {"level label", cm->levelLabelObj.Get()},
        {"coin gain", cm->collectedOnUI ? cm->collectedOnUI->gameObject() : nullptr},
        {"tutorial", cm->tutorialObj.Get()}};
    std::vector<ui::Rect> rects;
    for (const auto& [what, o] : pieces) {
        ASSERT_NE(o, nullptr) << what;
        o->SetActive(true);
        o->transform()->SetLocalScale(Vec3(1));  // the coin gain rests at scale 0 until it pops up
        rects.push_back(ui::ScreenRectOf(o->GetComponent<RectTransform>()));
    }
    // The inner loop starts at i + 1, so three pieces give the pairs 0-1, 0-2 and 1-2 once each,
    // and none is compared with itself.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: a right edge at 100 and a left edge at 100 pass.
            const bool apart = rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                               rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
            EXPECT_TRUE(apart) << pieces[i].first << " and " << pieces[j].first << " overlap";
        }
}
