/*
 * Helpers for window tests that start a child process and then judge the picture it saved. The
 * screenshot check decodes the PNG to RGB, counts coarse colours to rule out a blank frame, then
 * reads the sky and jelly colours from the scene JSON and measures how much of the picture comes
 * close to them. Problems are reported as gtest failures, so the check has to be called from
 * within a running test.
 */
#include "screenshot_check_helpers.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/math.h"

namespace window_testing {

namespace {

using Json = nlohmann::json;

// Finds the first component of `type` anywhere in the scene's object tree.
const Json* FindComponent(const Json& objects, const std::string& type) {
    for (const Json& o : objects) {
        if (o.contains("components"))
            for (const Json& c : o["components"])
                if (c.value("type", "") == type) return &c;
        // Depth first: an object's own components come before those of its children. The pointer
        // returned points into the parsed JSON, which must outlive it.
        if (o.contains("children"))
            if (const Json* c = FindComponent(o["children"], type)) return c;
    }
    return nullptr;
}

// A value that is not a valid hex string records a failure and the check goes on with whatever
// colour c then holds.
platform::Color HexColor(const Json& j) {
    platform::Color c;
    EXPECT_TRUE(j.is_string() && platform::Color::FromHex(j.get<std::string>().c_str(), c)) << j.dump();
    return c;
}

// Owns the pixels from stb_image, three bytes each with no row padding, and frees them on every
// way out of the check, including a failed ASSERT.
struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { stbi_image_free(px); }
    // Share of pixels within `tol` (0..255 per channel) of colour c.
    double Share(const platform::Color& c, int tol) const {
        const int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f),
                  b = static_cast<int>(c.b * 255 + 0.5f);
        long n = 0;
        for (long i = 0; i < static_cast<long>(w) * h; ++i) {
            const unsigned char* p = px + i * 3;
            if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++n;
        }
        return static_cast<double>(n) / (static_cast<double>(w) * h);
    }
};

}  // namespace

int RunCommand(const std::string& command) {
    const int st = std::system(command.c_str());
    // A command ended by a signal has no exit status, so it gives -1 too.
    if (st == -1 || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
}

std::string MakeTempDir(const std::string& stem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, hence the writable string. On failure the result is
    // empty, which callers must test for.
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
}

void ExpectShowcaseScreenshot(const std::string& pngPath, const std::string& scenePath) {
    Image img;
    int channels = 0;
    img.px = stbi_load(pngPath.c_str(), &img.w, &img.h, &channels, 3);
    ASSERT_NE(img.px, nullptr) << "cannot read " << pngPath;
    EXPECT_GE(img.w, 100);
    EXPECT_GE(img.h, 100);
    EXPECT_GT(img.h, img.w) << "portrait window";

    std::set<int> distinct;
    for (long i = 0; i < static_cast<long>(img.w) * img.h; i += 7) {
        const unsigned char* p = img.px + i * 3;
        // Keeps the top five bits of each channel, so near-equal shades count as one: (255, 128,
        // 0) becomes 31, 16, 0.
        distinct.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    EXPECT_GT(distinct.size(), 200u) << "the picture looks blank";

    std::ifstream f(scenePath);
    ASSERT_TRUE(f) << scenePath;
    const Json scene = Json::parse(f);
    const Json* sky = FindComponent(scene["objects"], "SkySettings");
    const Json* jelly = FindComponent(scene["objects"], "SkinnedMeshRenderer");
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(jelly, nullptr);
    const platform::Color top = HexColor((*sky)["topColor"]), horizon = HexColor((*sky)["horizonColor"]);
    const platform::Color main = HexColor((*jelly)["material"]["colors"]["Color_27B67732"]);

    // Flat sky colours are exact up to rounding; the jelly is shaded, so its
    // lit side is looked for with a wider margin.
    EXPECT_GT(img.Share(top, 6), 0.005) << "sky top colour missing";
    EXPECT_GT(img.Share(horizon, 6), 0.005) << "sky horizon colour missing";
    EXPECT_GT(img.Share(main, 28), 0.002) << "jelly main colour missing";
}

}  // namespace window_testing
