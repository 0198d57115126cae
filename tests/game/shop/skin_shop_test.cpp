// Buying and wearing skins in a shipped level: the purchase rules, what the
// store holds afterwards, the events and their order, the shop screen played
// through taps, and the ball wearing the stored skin.
#include "game/shop/skin_shop.h"

#include <gtest/gtest.h>

#include "game/ball/ball_visuals.h"
#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/shipped_scenes_fixture.h"
#include "game/shop/shop_screen.h"
#include "game/shop/skin_catalog.h"
#include "platform/anim/trail_renderer.h"
#include "platform/core/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace Gloopa;
using Gloopa::Shop::BuyResult;
using Gloopa::Shop::SkinCatalog;
using Gloopa::Shop::SkinShop;

namespace {

struct ShopLevel : game_testing::ShippedScenesFixture {
    // The store is filled before the level loads, so the level starts with these coins and skins.
    // An empty owned or equipped writes no key at all, which lets a later HasKey check tell
    // whether the shop wrote one. Recording starts after two frames, so events raised while the
    // level loads are not counted among those of a purchase.
    void Enter(int coins, const std::string& owned = "", const std::string& equipped = "") {
        prefs().SetInt("Currency", coins);
        prefs().SetInt("TutorialShown", 1);
        if (!owned.empty()) prefs().SetString(SkinShop::kOwnedKey, owned);
        if (!equipped.empty()) prefs().SetString(SkinShop::kEquippedKey, equipped);
        GameManager::FirstLevelInSession = true;
        LoadNow("Level1");
        Frames(2);
        Record(CurrencyManager::OnCurrencyUpdate);
        Record(SkinShop::OnSkinBought);
        Record(SkinShop::OnSkinEquipped);
        Record(CanvasManager::OnStartScreenClosed);
    }
    const SkinCatalog& Cat() { return SkinCatalog::Shipped(); }
    // The id must be in the catalogue, since the result of Find is used unchecked. The "ghost"
    // case fits this rule: it is neither paid nor short of coins, so no price is asked for.
    int Price(const std::string& id) { return Cat().Find(id)->price; }

    platform::SceneObject* Obj(const std::string& name) {
        platform::SceneObject* o = world->Find(name);
        // ASSERT macros work only in functions that return void, so a missing object is reported
        // by name here and null is still returned.
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // Reads the colour from the material on the ball's own renderer, so it tests what the ball
    // wears and not what the store says. The shape is the name of a child under "VisiblePart".
    platform::Color BallMain(const char* shape) {
        platform::SceneObject* ball = world->FindWithTag("Player");
        auto* r = ball->transform()
                      ->Find(std::string("VisiblePart/") + shape)
                      ->gameObject()
                      ->GetComponent<platform::SkinnedMeshRenderer>();
        return r->GetMaterial().GetColor(platform::jelly_props::kMain);
    }
};

// Compares red, green and blue and leaves alpha out. One step of an 8-bit channel is about 0.0039,
// far above the 0.0001 allowed, so neighbouring colours still count as different.
bool Same(const platform::Color& a, const platform::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// ownedBefore is the stored list, with ids parted by commas. paid picks the set of checks: a
// purchase with its three events, or nothing changed.
struct BuyCase {
    const char* what;
    int coins;
    const char* ownedBefore;
    const char* id;
    BuyResult result;
    bool paid;
};

}  // namespace

TEST_F(ShopLevel, PurchaseRules) {
    // The rows around the limit rest on "sky" costing 40: 100 coins leave 60, 40 leave 0, and 39
    // are one short. The last three rows have 500 coins, so a lack of money cannot be the reason
    // for the refusal.
    const BuyCase cases[] = {
        {"enough coins", 100, "", "sky", BuyResult::Bought, true},
        {"exactly enough", 40, "", "sky", BuyResult::Bought, true},
        {"one coin short", 39, "", "sky", BuyResult::TooFewCoins, false},
        {"no coins", 0, "", "bubblegum", BuyResult::TooFewCoins, false},
        {"already owned", 500, "bubblegum,sky", "sky", BuyResult::AlreadyOwned, false},
        {"the free skin", 500, "", "lime", BuyResult::AlreadyOwned, false},
        {"not on sale", 500, "", "ghost", BuyResult::UnknownSkin, false},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the world that the test framework has already set up, and the
        // framework tears down the last one, so each SetUp gets one TearDown. The test for the
        // first case compares addresses and needs c to be a reference.
        if (&c != &cases[0]) {  // a fresh world and store for each case
            TearDown();
            SetUp();
            raised.clear();
        }
        Enter(c.coins, c.ownedBefore);
        // Taken after Enter and before Buy, so the checks of a refusal compare against the store
        // as the loaded level left it.
        const std::string ownedBefore = prefs().GetString(SkinShop::kOwnedKey);
        const std::string wornBefore = SkinShop::Equipped(Cat()).id;
        EXPECT_EQ(SkinShop::Buy(Cat(), c.id), c.result);
        if (c.paid) {
            const int after = c.coins - Price(c.id);
            EXPECT_EQ(CurrencyManager::Currency(), after);
            // The balance is checked twice, as the currency manager reports it and as it is
            // stored, so a purchase that changed only one of them would fail.
            EXPECT_EQ(prefs().GetInt("Currency"), after);
            EXPECT_TRUE(SkinShop::IsOwned(Cat(), c.id));
            // Buying also puts the skin on; no call to Equip is needed, and the ball's material
            // has the new colour without a reload.
            EXPECT_EQ(SkinShop::Equipped(Cat()).id, c.id);
            // The balance's update (old, new) comes first, then the spend, then the new look.
            ASSERT_EQ(raised.size(), 3u);
            EXPECT_EQ(raised[0].event, "CurrencyManager.OnCurrencyUpdate");
            EXPECT_EQ(raised[0].args,
                      (std::vector<std::string>{std::to_string(c.coins), std::to_string(after)}));
            EXPECT_EQ(raised[1].event, "SkinShop.OnSkinBought");
            EXPECT_EQ(raised[1].args, (std::vector<std::string>{std::to_string(Price(c.id)),
                                                                "\"" + std::string(c.id) + "\""}));
            EXPECT_EQ(raised[2].event, "SkinShop.OnSkinEquipped");
            EXPECT_TRUE(Same(BallMain("Sphere"), Cat().Find(c.id)->colors.main));
        } else {
            // Nothing changes: balance, store and events.
            EXPECT_EQ(CurrencyManager::Currency(), c.coins);
            EXPECT_EQ(prefs().GetInt("Currency"), c.coins);
            EXPECT_EQ(prefs().GetString(SkinShop::kOwnedKey), ownedBefore);
            // In the "already owned" case this also shows that buying "sky" again does not put it
            // on: the free skin stays worn.
            EXPECT_EQ(SkinShop::Equipped(Cat()).id, wornBefore);
            EXPECT_TRUE(raised.empty());
        }
        if (c.result == BuyResult::TooFewCoins) {
            // For 39 coins and a price of 40 this is 1.
            EXPECT_EQ(SkinShop::Missing(Cat(), c.id), Price(c.id) - c.coins);
        }
    }
}

TEST_F(ShopLevel, OnlyOwnedSkinsCanBeWornAndAStoreNamingOthersFallsBackToTheFreeOne) {
    Enter(0, "sky,ghost", "gold");  // gold was never bought; ghost is not on sale
    // The store names "gold", but the owned list does not, so the free skin is worn. Reading it
    // this way does not correct the store, as the check of the stored "gold" below shows.
    EXPECT_EQ(SkinShop::Equipped(Cat()).id, Cat().Default().id);
    EXPECT_FALSE(SkinShop::IsOwned(Cat(), "ghost"));
    EXPECT_FALSE(SkinShop::Equip(Cat(), "gold"));
    EXPECT_EQ(prefs().GetString(SkinShop::kEquippedKey), "gold");  // refused: left as it was
    EXPECT_TRUE(SkinShop::Equip(Cat(), "sky"));
    EXPECT_EQ(SkinShop::Equipped(Cat()).id, "sky");
    EXPECT_TRUE(SkinShop::Equip(Cat(), Cat().Default().id));  // the free one needs no purchase
    EXPECT_EQ(SkinShop::Equipped(Cat()).id, Cat().Default().id);
    // Two events for three calls: the refused "gold" raises none.
    EXPECT_EQ(Count("SkinShop.OnSkinEquipped"), 2);
}

TEST_F(ShopLevel, TheBallWearsTheStoredSkinOnEveryShapeFaceAndTrail) {
    Enter(0, "lava", "lava");
    const auto& lava = *Cat().Find("lava");
    for (const char* shape : {"Sphere", "Box", "Pyramid"})
        EXPECT_TRUE(Same(BallMain(shape), lava.colors.main)) << shape;
    // Every visual found must be dressed, not just that of the current shape, so a later change of
    // shape shows the same skin.
    for (BallVisuals* v : world->FindObjectsOfType<BallVisuals>(true)) {
        EXPECT_TRUE(Same(v->mainColorWhenDead, lava.dead.main));
        ASSERT_TRUE(v->face);
        platform::Transform* mouth = v->face->transform()->Find("Mouth");
        ASSERT_NE(mouth, nullptr);
        EXPECT_TRUE(mouth->gameObject()->activeSelf());
        auto* trail = v->trail->GetComponent<platform::TrailRenderer>();
        EXPECT_TRUE(Same(trail->startColor, lava.trail.color));
        EXPECT_FLOAT_EQ(trail->width, lava.trail.width);
    }
}

TEST_F(ShopLevel, ThroughTheScreenTooFewCoinsShakeAndSayWhatIsMissingThenABuyGoesThrough) {
    // 100 coins are enough for "sky" and too few for "gold", so one visit covers both the refusal
    // and the purchase.
    Enter(100);
    auto* shop = world->FindObjectOfType<Shop::ShopScreen>();
    ASSERT_NE(shop, nullptr);
    Tap("ShopButton");
    ASSERT_TRUE(shop->IsOpen());
    platform::SceneObject* start = shop->startScreen.Get();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->activeSelf());
    // With nothing stored as worn, the screen opens with the free skin selected.
    EXPECT_EQ(shop->selected(), Cat().Default().id);

    Tap("SkinCard_gold");
    EXPECT_EQ(shop->selected(), "gold");
    auto* buy = Obj("ShopBuyButton")->GetComponent<platform::RectTransform>();
    // Noted before the tap, because the tap starts the shake and runs frames of its own.
    const platform::Vec2 home = buy->anchoredPosition;
    Tap("ShopBuyButton");
    EXPECT_EQ(shop->shownMissing(), Price("gold") - 100);
    platform::SceneObject* missing = Obj("ShopMissing");
    EXPECT_TRUE(missing->activeSelf());
    EXPECT_EQ(missing->transform()->Find("Label")->gameObject()->GetComponent<platform::TextLabel>()->text,
              "Need " + std::to_string(Price("gold") - 100) + " more coins!");
    bool moved = false;
    // The frame is run in the loop's step, so the first reading comes right after the tap. moved
    // stays true once any of the ten readings is more than 1 unit off to either side, so the
    // button may pass through its home again in between.
    for (int i = 0; i < 10; ++i, Frames(1)) moved = moved || std::abs(buy->anchoredPosition.x - home.x) > 1.f;
    EXPECT_TRUE(moved) << "the button shakes";
    Seconds(1.f);
    EXPECT_FLOAT_EQ(buy->anchoredPosition.x, home.x) << "and comes to rest";
    EXPECT_EQ(CurrencyManager::Currency(), 100);
    // Enter wrote no owned list, so a key found here would come from the refused purchase.
    EXPECT_FALSE(prefs().HasKey(SkinShop::kOwnedKey));

    Tap("SkinCard_sky");
    Tap("ShopBuyButton");
    EXPECT_EQ(CurrencyManager::Currency(), 100 - Price("sky"));
    EXPECT_EQ(SkinShop::Equipped(Cat()).id, "sky");
    // The count covers the whole visit, so it also shows that the try for "gold" raised no
    // purchase event.
    EXPECT_EQ(Count("SkinShop.OnSkinBought"), 1);

    // BACK brings the start screen back, and the tap that pressed BACK does not start the level.
    Tap("ShopBackButton");
    EXPECT_FALSE(shop->IsOpen());
    // The shop counts as closed at once, while the start screen is given three frames to return.
    // The same frames give a leftover tap the chance to start the level, which the last check
    // would notice.
    Frames(3);
    EXPECT_TRUE(start->activeSelf());
    EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 0);
}

TEST_F(ShopLevel, BothChapterFlowsDressTheirBallInTheWornSkinToo) {
    for (const char* flow : {"Game", "GameMono"}) {
        SCOPED_TRACE(flow);
        // The first flow runs in the world already set up; the second gets a new one, and its
        // store is filled again below.
        if (std::string(flow) != "Game") {
            TearDown();
            SetUp();
        }
        // Set before the load, which needs to know these scenes. Enter is not used here because it
        // loads "Level1".
        world->SetBuildList({"Game", "GameMono", "LevelMono", "ChapterLevel1", "ChapterLevel2",
                             "ChapterLevel3", "ChapterLevel4", "ChapterLevel5", "ChapterLevel6"});
        prefs().SetString(SkinShop::kOwnedKey, "galaxy");
        prefs().SetString(SkinShop::kEquippedKey, "galaxy");
        LoadNow(flow);
        Seconds(1.f);
        platform::SceneObject* ball = world->FindWithTag("Player");
        // BallMain looks the ball up by the same tag and uses it unchecked, so the test has to
        // stop here if there is none.
        ASSERT_NE(ball, nullptr);
        EXPECT_TRUE(Same(BallMain("Sphere"), Cat().Find("galaxy")->colors.main));
    }
}
