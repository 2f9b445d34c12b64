/*
 * Checks writing a PNG to disk: missing parent folders are created, the pixels survive a read
 * back, and a failure is logged with its path and cause. Both tests work inside a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "platform/render/image.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

PixelImage tinyImage() {
    PixelImage img;
    img.width = 2;
    img.height = 1;
    img.rgb = {1, 2, 3, 250, 251, 252};
    return img;
}

// Opened as binary because PNG data holds bytes that text mode may translate on some platforms.
std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PngFile, WritesIntoAFolderItMakes) {
    mdtest::TempDir dir("mechdrive-png");
    const auto file = dir / "shots/deeper/frame.png";
    ASSERT_TRUE(writePng(tinyImage(), file));
    EXPECT_EQ(decodePng(readBytes(file)).rgb, tinyImage().rgb);
}

// A player who points the screenshot somewhere it cannot go needs to hear
// where and why, not just that it failed.
TEST(PngFile, AFailedWriteNamesThePathAndTheReason) {
    mdtest::TempDir dir("mechdrive-png");
    // The two obstacles are a regular file where a parent folder is needed, and a folder where the
    // file itself should go.
    std::ofstream(dir / "plain-file") << "not a folder";
    std::filesystem::create_directory(dir / "a-folder");
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"plain-file/frame.png", "Not a directory"},
        {"a-folder", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, a line logged for the previous row could satisfy the search.
        Log::clearRecent();
        const auto file = dir / c.path;
        EXPECT_FALSE(writePng(tinyImage(), file));
        bool named = false;
        for (const auto& line : Log::recent()) {
            // Path and reason must stand in the same line; finding them in two separate lines does
            // not count.
            named |= line.find("cannot write " + file.string()) != std::string::npos &&
                     line.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(named) << (Log::recent().empty() ? std::string("no log line") : Log::recent().back());
    }
}
