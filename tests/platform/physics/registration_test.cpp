// Scene files set the physics components' fields by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/position_constraint.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace platform;

// Each field listed here must be among those the registry returns for its type. Extra fields and a
// different order pass, so adding a field is harmless, while renaming one or dropping its
// registration fails with the type and field in the message.
TEST(PhysicsRegistration, ComponentsAreRegisteredWithTheirFields) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "continuousDetection", "constraints"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "center", "points", "convex"}},
        {"ConfigurableJoint", {"connectedBody", "autoConfigureConnectedAnchor"}},
        {"PositionConstraint",
         {"sources", "translationOffset", "translationAtRest", "constraintActive", "locked", "affectX",
          "affectY", "affectZ", "weight"}},
    };
    for (auto& [type, fields] : expected) {
        const TypeInfo* t = TypeRegistry::Get().Find(type);
        ASSERT_NE(t, nullptr) << type;
        std::vector<std::string> names;
        for (const FieldInfo* f : t->AllFields()) names.push_back(f->name);
        for (auto& f : fields)
            EXPECT_NE(std::find(names.begin(), names.end(), f), names.end()) << type << "." << f;
    }
}

// This takes the untyped route from JSON to a component: Make returns a plain Component,
// FieldInfo::address finds the field inside it, and the codec parses into that address. An empty
// message from Read means success.
TEST(PhysicsRegistration, FieldsReadFromSceneJson) {
    const TypeInfo* t = TypeRegistry::Get().Find("PositionConstraint");
    ASSERT_NE(t, nullptr);
    std::unique_ptr<Component> c = t->Make();
    // The cast proves that Make built the real class. pc only borrows the object, which c keeps
    // alive.
    auto* pc = dynamic_cast<PositionConstraint*>(c.get());
    ASSERT_NE(pc, nullptr);
    LoadContext ctx;
    const Json sources = Json::parse(R"([{"sourceTransform": "Ball", "weight": 2.5}, {"weight": 0}])");
    EXPECT_EQ(t->FindField("sources")
                  ->codec->Read(sources, t->FindField("sources")->address(pc), ctx, "#/sources")
                  .message(),
              "");
    ASSERT_EQ(pc->sourceCount(), 2);
    EXPECT_FLOAT_EQ(pc->sources[0].weight, 2.5f);
    EXPECT_FLOAT_EQ(pc->sources[1].weight, 0.f);
    // Read leaves a reference to another object as a fixup holding its path. Only the first record
    // names a sourceTransform, so two sources give one fixup.
    ASSERT_EQ(ctx.fixups.size(), 1u);
    EXPECT_EQ(ctx.fixups[0].path, "Ball");
    // A misspelt record key is an error, not silently ignored.
    EXPECT_NE(
        t->FindField("sources")
            ->codec
            ->Read(Json::parse(R"([{"wieght": 1}])"), t->FindField("sources")->address(pc), ctx, "#/sources")
            .message(),
        "");

    const TypeInfo* box = TypeRegistry::Get().Find("BoxCollider");
    std::unique_ptr<Component> bc = box->Make();
    const FieldInfo* trig = nullptr;
    for (const FieldInfo* f : box->AllFields())
        if (f->name == "isTrigger") trig = f;
    ASSERT_NE(trig, nullptr);
    EXPECT_EQ(trig->codec->Read(Json(true), trig->address(bc.get()), ctx, "#/isTrigger").message(), "");
    // The static_cast relies on bc having been made from the BoxCollider entry. Reading the member
    // directly shows that address pointed at the right place in the object.
    EXPECT_TRUE(static_cast<BoxCollider*>(bc.get())->isTrigger);
}

}  // namespace
