// The window's error screen after a failed scene load: it names the file and
// the place, and its button goes back to the last scene that loaded.
#include "app/load_error_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/setup/world_setup.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace platform;

namespace {

// Runs a World whose scene loads can fail and checks what LoadErrorScreen then shows. The
// fixture's scene factory returns this text as the fault of "Broken", and the tests look for it in
// the labels found in the world. A frame is a world step followed by the screen's AfterFrame, so a
// failed load is looked at once the step is over. The wrapping test feeds the same text straight
// to Wrap, and the last test gets its fault from a damaged copy of the real assets.
constexpr const char* kFault = "assets/scenes/Broken.json#/objects/3/position/1: number out of range: 1e+39";

// The screen is built on a reference to the world, so world has to be declared first: members are
// constructed in order and destroyed in reverse.
struct ErrorScreenRun : ::testing::Test {
    World world;
    gloopa_app::LoadErrorScreen screen{world};
    void SetUp() override {
        world.input().SetScreenSize({540, 960});
        world.SetBuildList({"Good", "Broken"});
        // A non-empty return value is the load failure. "Broken" returns before it creates an
        // object, while "Good" leaves GoodThing behind as proof that its content was built.
        world.SetSceneFactory([](World& w, Scene& s) -> std::string {
            if (s.name() == "Broken") return kFault;
            w.CreateObject("GoodThing");
            return "";
        });
    }
    void Frame() {
        world.Step(1.f / 60);
        screen.AfterFrame();
    }
    // The "|" after each label keeps a search from matching text that runs from one label into the
    // next.
    std::string ShownText() const {
        std::string all;
        for (TextLabel* t : world.FindObjectsOfType<TextLabel>()) all += t->text + "|";
        return all;
    }
};

}  // namespace

TEST_F(ErrorScreenRun, NamesTheFaultAndGoesBackToTheLastGoodScene) {
    world.LoadScene("Good");
    Frame();
    EXPECT_FALSE(screen.showing());
    world.LoadScene("Broken");
    Frame();
    ASSERT_TRUE(screen.showing()) << "the player is never left in front of nothing";
    // Line breaks replace spaces; compare without either.
    auto bare = [](std::string t) {
        std::erase_if(t, [](char c) { return c == '\n' || c == ' '; });
        return t;
    };
    const std::string shown = ShownText();
    EXPECT_NE(bare(shown).find(bare(kFault)), std::string::npos) << shown;
    EXPECT_NE(shown.find("BACK"), std::string::npos) << shown;

    Button* back = world.FindObjectOfType<Button>();
    ASSERT_NE(back, nullptr);
    // The touch point comes from the button's laid out rectangle, so the test holds no coordinates
    // that a layout change would break.
    const Vec2 at = ui::ScreenRectOf(back->GetComponent<RectTransform>()).center();
    // Finger down and finger up each get a frame of their own, and one more frame runs before the
    // result is checked.
    world.input().Press(at);
    Frame();
    world.input().Release(at);
    Frame();
    Frame();
    EXPECT_FALSE(screen.showing());
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->name(), "Good");
    EXPECT_NE(world.Find("GoodThing"), nullptr);
    EXPECT_TRUE(world.loadFailure().empty());
}

TEST_F(ErrorScreenRun, FirstSceneFailingOffersToTryAgain) {
    world.LoadScene("Broken");
    // The load is carried out without stepping time. Nothing has loaded before it, so there is no
    // good scene to go back to and the button text differs.
    world.FlushSceneLoads();
    screen.AfterFrame();
    ASSERT_TRUE(screen.showing());
    EXPECT_NE(ShownText().find("TRY AGAIN"), std::string::npos);
}

TEST(LoadErrorScreenText, LongMessagesBreakIntoLinesThatFit) {
    // The text has 75 characters, and two lines of 34 with their break hold only 69, hence at
    // least 3 lines. Its first 48 characters contain no space, so a break has to fall inside the
    // path as well.
    const std::string wrapped = gloopa_app::LoadErrorScreen::Wrap(kFault, 34);
    size_t start = 0;
    int lines = 0;
    // The loop has no condition because the last line ends without a break: it is measured and
    // counted first, then the loop stops. For "ab\ncd" the breaks found are 2 and none, giving two
    // lines of length 2.
    for (size_t nl = wrapped.find('\n');; nl = wrapped.find('\n', start)) {
        const size_t end = nl == std::string::npos ? wrapped.size() : nl;
        EXPECT_LE(end - start, 34u) << wrapped;
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    EXPECT_GE(lines, 3);
}

// The single-scene flow with a level design that names no tower: the level
// scene counts as failed and the player sees where the design is wrong.
TEST(LoadErrorScreenShipped, UnbuildableLevelDesignShowsTheErrorScreen) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::temp_directory_path() / ("gloopa_design_" + std::to_string(::getpid()));
    // Copying onto existing files is an error without an overwrite option, so a leftover folder of
    // the same name goes first.
    fs::remove_all(assets);
    fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    {
        const fs::path design = assets / "data/level_designs/tower1.json";
        std::ifstream in(design);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "\"levelTemplate\": \"levels/level1\"";
        // Without this check a changed design file would make replace throw on npos instead of
        // failing with a clear place.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "\"levelTemplate\": \"\"");
        std::ofstream(design) << text;
    }
    {
        // The inner scope destroys the screen and the world before the asset folder they were set
        // up from is deleted.
        World world;
        ASSERT_EQ(SetUpWorld(world, {assets.string(), ""}), "");
        world.input().SetScreenSize({540, 960});
        gloopa_app::LoadErrorScreen screen(world);
        // The counter belongs to Log, not to this world, so only the difference counts.
        const int errorsBefore = Log::ErrorCount();
        world.LoadScene("GameMono");
        world.FlushSceneLoads();
        for (int i = 0; i < 10 && !screen.showing(); ++i) {
            world.Step(1.f / 60);
            screen.AfterFrame();
        }
        ASSERT_TRUE(screen.showing()) << "an empty tower is never played";
        // The scene asked for is GameMono, but the one recorded as failed is LevelMono, the scene
        // that needs the design.
        EXPECT_EQ(world.failedSceneName(), "LevelMono");
        EXPECT_EQ(Log::ErrorCount() - errorsBefore, 1);
        std::string shown;
        for (TextLabel* t : world.FindObjectsOfType<TextLabel>()) shown += t->text;
        std::erase_if(shown, [](char c) { return c == '\n' || c == ' '; });
        // The copied folder is not itself called "assets", so that prefix has to come from the
        // message and not from the path on disk.
        EXPECT_NE(shown.find("assets/data/level_designs/tower1.json#/levelTemplate:leveldesign'Tower1'"),
                  std::string::npos)
            << shown;
    }
    fs::remove_all(assets);
}
