/*
 * Runs a UI template through the whole path from JSON on disk to a click. The test writes the
 * template to a folder, lets AssetDatabase build it into a World, then looks up objects by their
 * path under the canvas and taps the button at its computed screen centre. The proof that the
 * authored click was bound is that the panel has gone inactive afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_database.h"
#include "platform/ui/text_label.h"
#include "ui_test_scene.h"

using namespace platform;
using namespace ui_test;

// The UI components as scene files write them: names, enum names and an
// authored click that switches an object off.
TEST(UiSceneFile, TemplateBuildsAndItsButtonClicks) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(GLOOPA_BINARY_DIR) / "ui_scene_file_test";
    fs::create_directories(root / "templates");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the database looks for it.
    std::ofstream(root / "templates" / "screen.json") << R"({
      "name": "Canvas",
      "components": [{"type": "RectTransform"},
                     {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [540, 960],
                      "matchWidthOrHeight": 0.5, "sortingOrder": 2}],
      "children": [
        {"name": "Panel", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "CanvasGroup", "alpha": 0.8},
           {"type": "Image", "color": "#FF6FA8", "sprite": "rounded", "fillAmount": 0.5, "fillMethod": "Radial"}],
         "children": [
           {"name": "Retry", "components": [
              {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100]},
              {"type": "Image", "sprite": "banner"},
              {"type": "Button", "onClick": [{"target": "Panel", "component": "GameObject", "method": "SetActive", "arg": false}]}],
            "children": [
              {"name": "Label", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "TextLabel", "text": "<b>Retry</b>", "fontSize": 48, "alignment": "TopLeft"}]}]}]}]
    })";
    AssetDatabase db(root.string());
    World w;
    // Twice the reference resolution of 540 x 960 on both axes, so the canvas scale is 2 whatever
    // matchWidthOrHeight says.
    w.input().SetScreenSize({1080, 1920});
    std::string error;
    SceneObject* canvas = db.InstantiateTemplate(w, "screen", nullptr, &error);
    ASSERT_NE(canvas, nullptr) << error;
    Transform* panel = canvas->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* label = canvas->transform()->Find("Panel/Retry/Label")->gameObject()->GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, Alignment::TopLeft);
    auto* retry = canvas->transform()->Find("Panel/Retry")->gameObject()->GetComponent<Button>();
    const ui::Rect r = ui::ScreenRectOf(retry->GetComponent<RectTransform>());
    EXPECT_NEAR(r.center().x, 540.f, 0.01f);
    // The authored offset of -200 becomes -400 pixels at scale 2, measured from the screen centre
    // at 960 with y pointing up.
    EXPECT_NEAR(r.center().y, 960.f - 400.f, 0.01f);
    // The label is stretched over the whole button, so this tap also shows that the text does not
    // keep the click from it.
    Tap(w, r.center());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}
