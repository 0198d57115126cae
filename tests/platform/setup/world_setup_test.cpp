/*
 * Runs SetUpWorld on the project's real assets and checks that the global facades then answer from
 * that world: assets, animator folder, shadow probe, event sink and layer collisions. The services
 * live as long as the world, so the same facades are checked again once it is destroyed.
 * SetUpWorld returns an empty string on success and an error text otherwise, and it accepts only
 * the current world.
 */
#include "platform/setup/world_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/project_settings.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/gfx/blob_shadow.h"
#include "platform/physics/physics.h"
#include "platform/sdk/sdk_event_sink.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

const std::string kAssets = std::string(GLOOPA_SOURCE_DIR) + "/assets";

TEST(WorldSetup, InstallsTheProjectServicesInTheWorldAndTheyGoWithIt) {
    ProjectSettings settings;
    // The settings are loaded separately here, to have something to compare the world's state
    // with.
    ASSERT_EQ(
        ProjectSettings::LoadFile(kAssets + "/settings.json", "assets/settings.json", settings).message(),
        "");
    // Without an ignored pair the check after the world's end would have nothing to test, and
    // front() on an empty list is undefined.
    ASSERT_FALSE(settings.ignoredLayerPairs.empty());
    const fs::path data = fs::temp_directory_path() / ("gloopa_world_setup_" + std::to_string(::getpid()));
    fs::create_directories(data);
    {
        World w;
        ASSERT_EQ(SetUpWorld(w, {kAssets, data.string()}), "");
        EXPECT_EQ(&AssetDatabase::Current(), &WorldAssets(w));
        EXPECT_EQ(AssetDatabase::Current().root(), kAssets);
        EXPECT_EQ(w.buildList(), settings.buildList);
        EXPECT_EQ(anim::ControllerLibrary::Get().folder(), kAssets + "/animators");
        EXPECT_TRUE(static_cast<bool>(BlobShadow::groundProbe()));
        EXPECT_NE(sdk::SdkEvents::Sink(), nullptr);
        // Every ordered pair is tried, so the table must hold both ways round. The negation is
        // needed because the settings say which layers collide, while Physics says which are
        // ignored.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                ASSERT_EQ(Physics::GetIgnoreLayerCollision(a, b), !settings.LayersCollide(a, b))
                    << Layers::LayerToName(a) << " / " << Layers::LayerToName(b);
    }
    EXPECT_TRUE(fs::exists(data / "analytics.db"));
    // Gone with the world: the facades are back to their defaults.
    EXPECT_EQ(sdk::SdkEvents::Sink(), nullptr);
    EXPECT_FALSE(static_cast<bool>(BlobShadow::groundProbe()));
    // This pair was ignored while the world lived, so colliding again proves the table was reset.
    const auto [a, b] = settings.ignoredLayerPairs.front();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
    fs::remove_all(data);
}

TEST(WorldSetup, ErrorsNameTheFileAndLeaveOtherWorldsAlone) {
    World first;
    World second;  // the current one
    EXPECT_NE(SetUpWorld(first, {kAssets, ""}), "") << "only the current world can be set up";
    const std::string missing = SetUpWorld(second, {"/nonexistent/gloopa-assets", ""});
    EXPECT_NE(missing.find("settings.json"), std::string::npos) << missing;
    EXPECT_EQ(first.services().Find<AssetDatabase>(), nullptr);
}

}  // namespace
