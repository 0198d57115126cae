// A full disk under the data folder is one fault: one line that says the disk
// is full, whichever of the store, the analytics and the log meets it first,
// and the game plays on. Needs a small file system of its own (a tmpfs mount,
// which needs the right to mount); skipped without it.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "gloopa_process.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

struct FullDisk : ScratchDir {
    fs::path mountPoint;
    bool mounted = false;
    void Mount(const char* size) {
        mountPoint = dir / "disk";
        fs::create_directories(mountPoint);
        const std::string options = std::string("size=") + size;
        mounted = ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    void TearDown() override {
        if (mounted) ::umount(mountPoint.c_str());
        ScratchDir::TearDown();
    }
};

}  // namespace

TEST_F(FullDisk, OneLineSaysTheDiskIsFullAndTheGamePlaysOn) {
    struct Case {
        const char* size;
        bool fillFirst;  // full before the run, or filling up during it
        const char* levels;
    };
    for (const Case& c : {Case{"64k", true, "1"}, Case{"160k", false, "12"}}) {
        SCOPED_TRACE(c.size);
        Mount(c.size);
        if (!mounted) GTEST_SKIP() << "cannot mount a small file system here";
        if (c.fillFirst) {
            std::ofstream filler(mountPoint / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        const fs::path data = mountPoint / "data";
        const GloopaRun r =
            Run(std::string("--headless --autoplay --levels ") + c.levels + " --data-dir " + data.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Summary()["won"], std::stoi(c.levels)) << r.out;
        EXPECT_EQ(Count(r.err, "[warning]") + Count(r.err, "[error]"), 1) << r.err;
        EXPECT_EQ(
            Count(r.err, "[warning] The disk is full: nothing more can be saved in '" + data.string() + "'"),
            1)
            << r.err;
        ::umount(mountPoint.c_str());
        mounted = false;
    }
}
