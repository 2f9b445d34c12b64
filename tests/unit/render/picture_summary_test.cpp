// `expect picture` reads what a screenshot wrote: its colours and brightness,
// so a black or flat frame fails a play-through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/render/picture_summary.h"
#include "platform/scenario/runner.h"

using namespace platform;

namespace {

// Three bytes a pixel, row after row without padding, which is the layout PixelImage is indexed by
// below.
PixelImage filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    PixelImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgb.insert(img.rgb.end(), {r, g, b});
    return img;
}

// Red holds the column and green the row, so no two pixels share a colour as long as both sides
// are at most 256; beyond that the bytes wrap and colours repeat.
PixelImage gradient(int w, int h) {
    PixelImage img = filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The cast makes the offset a size_t before it is multiplied; pixel (2, 1) of a 64
            // wide picture starts at byte (64 + 2) * 3 = 198.
            uint8_t* p = &img.rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 128;
        }
    }
    return img;
}

}  // namespace

TEST(PictureSummary, CountsColoursAndWeighsBrightnessByTheEye) {
    const PictureSummary black = summarize(filled(32, 16, 0, 0, 0));
    EXPECT_EQ(black.colours, 1);
    EXPECT_DOUBLE_EQ(black.brightness, 0.0);
    const PictureSummary white = summarize(filled(4, 4, 255, 255, 255));
    EXPECT_NEAR(white.brightness, 1.0, 1e-9);
    // Pure green looks far brighter than pure blue.
    EXPECT_GT(summarize(filled(4, 4, 0, 255, 0)).brightness, 5 * summarize(filled(4, 4, 0, 0, 255)).brightness);
    // 2048 pixels, each with a colour of its own.
    EXPECT_EQ(summarize(gradient(64, 32)).colours, 64 * 32);
    // A picture without pixels has no colours, and summarizing it must not fail on the missing
    // data.
    EXPECT_EQ(summarize(PixelImage{}).colours, 0);
}

TEST(PictureSummary, AScenarioJudgesTheFilesItsScreenshotsWrote) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("picture-summary-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writePng(filled(64, 36, 0, 0, 0), folder / "black.png"));
    // Nothing here creates "shots", so the write succeeds only if writePng makes the folder
    // itself.
    ASSERT_TRUE(writePng(gradient(64, 36), folder / "shots" / "street.png"));
    { std::ofstream(folder / "note.png") << "not a picture"; }

    Engine engine;
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    runner.setOutputDirectory(folder);
    // The runner gets its picture facts through this callback: it returns false with the reason in
    // `why`, or fills in colours and brightness for the scenario line to compare.
    runner.setPictures({nullptr, [](const std::filesystem::path& file, scenario::PictureFacts& facts, std::string& why) {
                            PictureSummary s;
                            if (!summarizePng(file, s, why)) return false;
                            facts.colours = s.colours;
                            facts.brightness = s.brightness;
                            return true;
                        }});
    // The first three lines hold, the street having 64 * 36 = 2304 colours. The last three fail
    // for different reasons: one colour is not more than one, the file is missing, the file is not
    // a PNG.
    ASSERT_TRUE(runner.loadText("expect picture shots/street.png colours > 1000\n"
                                "expect picture shots/street.png brightness > 0.05\n"
                                "expect picture black.png brightness < 0.01\n"
                                "expect picture black.png colours > 1\n"
                                "expect picture missing.png colours > 1\n"
                                "expect picture note.png colours > 1\n",
                                "pictures.scenario"));
    runner.run();
    // Three and three make all six lines, so a failed expectation doesn't stop the run.
    EXPECT_EQ(runner.passed(), 3) << out.str();
    EXPECT_EQ(runner.failed(), 3) << out.str();
    const std::string printed = out.str();
    // The number after the scenario's name is the line of the failed expectation, counted from 1.
    EXPECT_NE(printed.find("pictures.scenario:4: expected picture black.png colours > 1 got 1 colours"), std::string::npos) << printed;
    EXPECT_NE(printed.find(":5: expected picture missing.png colours > 1 got no picture file"), std::string::npos) << printed;
    EXPECT_NE(printed.find(":6: expected picture note.png colours > 1 got"), std::string::npos) << printed;
    EXPECT_NE(printed.find("is not a PNG picture"), std::string::npos) << printed;
    std::filesystem::remove_all(folder);
}
