// Every transport template builds quietly, and its name says what it does.
#include <filesystem>
#include <sstream>
#include <vector>

#include "game/machines/jelly_machine_tube.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/pipe_path.h"
#include "game/transports/transport_fixture.h"

namespace {

using Gloopa::JellyShapeType;

// Matches just two names exactly. Other text, including the empty string that part() returns for a
// missing piece, counts as Sphere.
JellyShapeType ShapeNamed(const std::string& s) {
    if (s == "box") return JellyShapeType::Box;
    if (s == "pyramid") return JellyShapeType::Pyramid;
    return JellyShapeType::Sphere;
}

class TransportTemplatesTest : public game_testing::TransportWorld {};

TEST_F(TransportTemplatesTest, EachBuildsQuietlyAndMatchesItsName) {
    const std::filesystem::path dir =
        std::filesystem::path(GLOOPA_SOURCE_DIR) / "assets/templates/transports";
    int built = 0;
    // Directory order is unspecified, so each pass must stand alone: a template is built, checked
    // and destroyed before the next one.
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        const std::string name = f.path().stem().string();
        SCOPED_TRACE(name);
        platform::SceneObject* o = Make("transports/" + name);
        ASSERT_NE(o, nullptr);
        ++built;
        // Two frames let the components start and run, so that messages they log and state they
        // set up are there before the checks.
        Frames(2);
        // "<kind>_<shape>[_right]" and "machine_<enter>_to_<exit>".
        const auto part = [&](size_t i) {
            // "machine_box_to_sphere" splits into machine, box, to, sphere: part(1) is the entry
            // shape and part(3) the exit shape.
            std::vector<std::string> parts;
            std::stringstream ss(name);
            for (std::string p; std::getline(ss, p, '_');) parts.push_back(p);
            return i < parts.size() ? parts[i] : std::string();
        };
        // The branch picks the checks by prefix. A name that fits no branch is still built, run
        // and held to the log check at the end.
        if (name.rfind("pipe_", 0) == 0) {
            EXPECT_NE(o->GetComponent<Gloopa::Pipe>(), nullptr);
            EXPECT_NE(o->GetComponent<Gloopa::PipePath>(), nullptr);
        } else if (name.rfind("machine_", 0) == 0) {
            auto* tube = o->GetComponentInChildren<Gloopa::JellyMachineTube>();
            ASSERT_NE(tube, nullptr);
            EXPECT_TRUE(tube->exit);
            EXPECT_EQ(tube->EnterShape(), ShapeNamed(part(1)));
            EXPECT_EQ(tube->exitTubeConfiguration.shape, ShapeNamed(part(3)));
            // The models shown at each end are the ones for its shape.
            for (const auto& e : tube->enterTubes)
                EXPECT_EQ(e.tube->activeSelf(), e.shape == tube->EnterShape());
            for (const auto& e : tube->exitTubes)
                EXPECT_EQ(e.tube->activeSelf(), e.shape == tube->exitTubeConfiguration.shape);
        } else if (name.rfind("hatch_", 0) == 0) {
            auto* hatch = o->GetComponentInChildren<Gloopa::HatchTransition>();
            ASSERT_NE(hatch, nullptr);
            ASSERT_TRUE(hatch->slimeDoor);
            EXPECT_EQ(hatch->slimeDoor->ShapeToEnter(), ShapeNamed(part(1)));
        } else if (name.rfind("wall_hole_", 0) == 0) {
            // The prefix itself holds an underscore, so the shape moves to index 2 and the side to
            // index 3. Without a fourth piece part(3) is empty, which selects LEFT.
            auto* hole = o->GetComponentInChildren<Gloopa::WallHoleTransition>();
            ASSERT_NE(hole, nullptr);
            ASSERT_TRUE(hole->slimeDoor && hole->entryPoint && hole->exitPoint);
            EXPECT_EQ(hole->slimeDoor->ShapeToEnter(), ShapeNamed(part(2)));
            const bool right = part(3) == "right";
            EXPECT_EQ(hole->wallHoleSide, right ? Gloopa::WallHoleSide::RIGHT : Gloopa::WallHoleSide::LEFT);
            // The entry lies on the side the ball comes from: towards larger headings (local +X) for LEFT.
            const float entryX = hole->transform()->InverseTransformPoint(hole->entryPoint->position()).x;
            // Local coordinates keep the sign test independent of where the hole stands or how it
            // is turned. LEFT needs entry above 0 and exit below 0; RIGHT swaps the two.
            const float exitX = hole->transform()->InverseTransformPoint(hole->exitPoint->position()).x;
            EXPECT_GT(right ? exitX : entryX, 0.f);
            EXPECT_LT(right ? entryX : exitX, 0.f);
        }
        platform::Destroy(o);
        Frames(1);
    }
    // The sum is 22 and is a lower bound: further templates may be added freely, while a directory
    // that lost some fails here.
    EXPECT_GE(built, 3 + 9 + 3 + 6 + 1);
    // The log is gathered over the whole loop and reported outside SCOPED_TRACE, so these failures
    // carry no template name. An ASSERT that fails inside the loop returns before this point.
    for (const std::string& l : logLines) ADD_FAILURE() << l;
}

}  // namespace
