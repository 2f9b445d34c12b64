#pragma once

#include <filesystem>
#include <string>

#include "platform/render/image.h"

namespace platform {

// What a glance at a picture tells: how many different colours it holds and
// how bright it is on average (0 black .. 1 white, by the eye's weights).
// A black or flat frame has one colour or a brightness near 0.
struct PictureSummary {
    int width = 0;
    int height = 0;
    int colours = 0;
    double brightness = 0.0;
};

PictureSummary summarize(const PixelImage& image);
// Reads a PNG file; false with the reason when it is missing or not a PNG.
bool summarizePng(const std::filesystem::path& file, PictureSummary& out, std::string& why);

}  // namespace platform
