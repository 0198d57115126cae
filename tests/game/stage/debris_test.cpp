// Debris pieces and the sucker, through the shipped debris and sucker templates.
#include "game/stage/debris.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/stage/debris_sucker.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

using namespace platform;
using namespace Gloopa;

namespace {

// The fixture drives debris pieces and a sucker by calling their trigger entries directly, so no
// real ball or contact is needed. Build makes both from the shipped templates, and Deliver then
// takes a piece through its two stages, first collected by the tagged player, then sucked at the
// intake. The tests read the outcome from the piece's flags, the sucker's meter and list, and the
// activation count. Build has to come first, because Intake, Fill and Deliver all use the sucker
// it stores.
struct DebrisWorld : game_testing::GameFixture {
    SceneObject* player = nullptr;
    SceneObject* carrier = nullptr;  // stands for the ball's visual that carries pieces
    std::vector<Debris*> pieces;
    DebrisSucker* sucker = nullptr;
    int activations = 0;

    void SetUp() override {
        GameFixture::SetUp();
        player = world->CreateObject("Ball");
        player->SetTag("Player");
        carrier = world->CreateObject("Carrier");
        Record(Debris::OnCollected);
    }
    /// `count` pieces and a sucker that lists the first `listed` of them.
    void Build(int count, int listed, float pct = 1.f) {
        // Pieces and sucker are made inside one build block, so the list and threshold are set
        // before the sucker wakes.
        world->BeginBuild();
        std::string error;
        for (int i = 0; i < count; ++i) {
            SceneObject* d = assets().InstantiateTemplate(*world, "elements/debris", nullptr, &error);
            ASSERT_NE(d, nullptr) << error;
            // Pieces start one unit apart along x, so no two begin at the same place.
            d->transform()->SetPosition(Vec3(static_cast<float>(i), 0, 0));
            pieces.push_back(d->GetComponentInChildren<Debris>());
        }
        SceneObject* s = assets().InstantiateTemplate(*world, "elements/debris_sucker", Vec3(0, 0, 0),
                                                      Quat(1, 0, 0, 0), nullptr, &error);
        ASSERT_NE(s, nullptr) << error;
        sucker = s->GetComponent<DebrisSucker>();
        for (int i = 0; i < listed; ++i) sucker->stageDebris.emplace_back(pieces[static_cast<size_t>(i)]);
        sucker->pctToComplete = pct;
        world->EndBuild();
        sucker->OnTriggerActivated.Add(
            this, [this](StageTrigger*) { ++activations; }, nullptr);
        Frames(1);
    }
    Component* Intake() const { return sucker->transform()->Find("Intake"); }
    /// The ball picks a piece up and carries it into the intake.
    void Deliver(Debris* d) {
        // The order matters: a piece that has not been collected ignores the intake, so the
        // player's entry must come before the intake's. Setting the parent by hand stands in for
        // the ball attaching the piece.
        d->OnTriggerEnter(player->transform());
        d->transform()->SetParent(carrier->transform(), true);
        d->OnTriggerEnter(Intake());
    }
    float Fill() const { return sucker->meter->fillAmount; }
};

}  // namespace

TEST_F(DebrisWorld, PieceIsCollectedOnceByThePlayerAndMovesToTheDebrisLayer) {
    Build(1, 1);
    Debris* d = pieces[0];
    d->OnTriggerEnter(Intake());  // lying pieces ignore the intake
    EXPECT_FALSE(d->collected);
    EXPECT_FALSE(d->sucked);
    d->OnTriggerEnter(carrier->transform());
    EXPECT_EQ(Count("Debris.OnCollected"), 0) << "only the player picks pieces up";
    d->OnTriggerEnter(player->transform());
    // The second entry by the same player is the duplicate case: the event count below must stay
    // at 1.
    d->OnTriggerEnter(player->transform());
    EXPECT_EQ(Count("Debris.OnCollected"), 1);
    EXPECT_TRUE(d->collected);
    EXPECT_EQ(d->gameObject()->layer(), Layers::NameToLayer("Debris"));
    d->OnTriggerEnter(carrier->transform());
    EXPECT_FALSE(d->sucked) << "a carried piece is sucked only by a collider tagged Debris";
}

TEST_F(DebrisWorld, MeterFillsByTheFractionTakenAndTheSuckerActivatesAtItsThreshold) {
    struct Case {
        float pct;
        int activatesWith;  // 1-based piece
    };
    // With three pieces the fraction goes 1/3, 2/3, 1. A threshold of 1 is met only by the third
    // piece, 0.5 is passed at 2/3 by the second, and 0.3 is already passed at 1/3 by the first.
    for (Case c : {Case{1.f, 3}, Case{0.5f, 2}, Case{0.3f, 1}}) {
        // Build appends to the list and the counter belongs to the fixture, so both are reset for
        // each case.
        pieces.clear();
        activations = 0;
        Build(3, 3, c.pct);
        EXPECT_EQ(Fill(), 0.f) << "the meter starts empty";
        for (int i = 0; i < 3; ++i) {
            Deliver(pieces[static_cast<size_t>(i)]);
            Seconds(1.f + 0.3f + 0.1f);
            EXPECT_FLOAT_EQ(Fill(), static_cast<float>(i + 1) / 3.f);
            // The count must also stay at 1 after the threshold is passed: at 0.3 the expected
            // values are 1, 1, 1, so later pieces do not activate the sucker again.
            EXPECT_EQ(activations, i + 1 >= c.activatesWith ? 1 : 0)
                << "pct " << c.pct << ", piece " << i + 1;
            EXPECT_FALSE(pieces[static_cast<size_t>(i)]->gameObject()->activeSelf())
                << "pulled in, then gone";
        }
        EXPECT_EQ(sucker->suckedDebris.size(), 3u);
        world->Destroy(sucker->gameObject());
        for (Debris* d : pieces) world->Destroy(d->transform()->root()->gameObject());
        Frames(1);
    }
}

TEST_F(DebrisWorld, PieceMetByAnIntakeThatDoesNotListItIsMarkedButStaysOnTheBall) {
    // Two pieces exist but only the first is listed, so pieces[1] is the stranger to this sucker.
    Build(2, 1);
    Deliver(pieces[1]);
    EXPECT_TRUE(pieces[1]->sucked);
    Seconds(1.5f);
    EXPECT_EQ(pieces[1]->transform()->parent(), carrier->transform());
    EXPECT_TRUE(pieces[1]->gameObject()->activeSelf());
    EXPECT_TRUE(sucker->suckedDebris.empty());
    EXPECT_EQ(Fill(), 0.f);
    // The piece is already marked as sucked, so this second entry must not add it to the list
    // either.
    pieces[1]->OnTriggerEnter(Intake());
    EXPECT_TRUE(sucker->suckedDebris.empty()) << "a sucked piece ignores every later entry";
}

TEST_F(DebrisWorld, PullFollowsTheQuadraticCurveToTheTargetEvenWhenItMoves) {
    Build(1, 1);
    Debris* d = pieces[0];
    d->OnTriggerEnter(player->transform());
    d->transform()->SetParent(carrier->transform(), true);
    d->transform()->SetPosition(Vec3(3, 1, 2));
    Transform* target = sucker->suckTarget.Get();
    ASSERT_NE(target, nullptr);
    const Vec3 p0 = d->transform()->position();
    // This is the middle control point of the curve, four units in front of the target. It is
    // computed before the pull starts, from the target's position at that time.
    const Vec3 c = target->position() + 4.f * target->forward();
    const float start = Time::time();
    d->OnTriggerEnter(Intake());
    EXPECT_EQ(d->transform()->parent(), sucker->transform()) << "the sucker takes the piece over";
    EXPECT_LT(glm::length(d->transform()->position() - p0), 1e-4f)
        << "the curve starts where the piece arrived";

    Frames(24);
    // Progress is taken from the clock and the sucker's own suckTime, so the check does not depend
    // on the frame length or the template's value.
    const float a = (Time::time() - start) / sucker->suckTime;
    const Vec3 t = target->position();
    // Two nested lerps give a quadratic Bézier curve. At a = 0.5 the point is a quarter p0, half c
    // and a quarter t.
    const Vec3 expected = math::Lerp(math::Lerp(p0, c, a), math::Lerp(c, t, a), a);
    EXPECT_LT(glm::length(d->transform()->position() - expected), 1e-3f);

    target->SetPosition(target->position() + Vec3(0, 0, 2));  // the target moves mid-pull
    Seconds(1.f);
    EXPECT_LT(glm::length(d->transform()->position() - target->position()), 1e-4f)
        << "the pull ends on the target where it is now";
}

TEST_F(DebrisWorld, TwoPiecesArrivingTogetherArePulledAtOnceAndTheLastMeterLeavesTheFinalFraction) {
    Build(4, 4);
    Deliver(pieces[0]);
    Deliver(pieces[1]);
    // Each arriving piece gets its own routine, so the second does not wait for the first to
    // finish.
    EXPECT_EQ(sucker->RunningRoutineCount(), 2);
    Frames(30);
    EXPECT_NE(pieces[0]->transform()->position(), pieces[1]->transform()->position());
    Seconds(1.5f);
    // Two of four listed pieces give 2/4 = 0.5, whichever meter update ends last. That is below
    // the threshold of 1 that Build uses by default, so nothing activates.
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(activations, 0);
}
