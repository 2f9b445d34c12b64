/*
 * Condenses a picture into its size, distinct colour count and mean brightness. summarizePng loads
 * and decodes a file, then hands the image to summarize; out is written only on success and why
 * only on failure.
 */
#include "platform/render/picture_summary.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

PictureSummary summarize(const PixelImage& image) {
    PictureSummary s;
    if (image.empty()) return s;
    s.width = image.width;
    s.height = image.height;
    // One bit per 24-bit colour: 2 MB, and no hashing on a full-HD frame.
    std::vector<bool> seen(1u << 24, false);
    double sum = 0.0;
    // Widened before multiplying, so the product is not formed in int.
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
        const uint32_t key = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        if (!seen[key]) {
            seen[key] = true;
            ++s.colours;
        }
        sum += 0.2126 * r + 0.7152 * g + 0.0722 * b;
    }
    // The three weights add up to 1, so white gives 1.0 and a pure green picture 0.7152.
    s.brightness = sum / (255.0 * static_cast<double>(pixels));
    return s;
}

bool summarizePng(const std::filesystem::path& file, PictureSummary& out, std::string& why) {
    // With an error code the check does not throw; a path that cannot be queried reads as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no picture file " + file.string();
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PixelImage image = decodePng(bytes);
    if (image.empty()) {
        why = file.string() + " is not a PNG picture";
        return false;
    }
    out = summarize(image);
    return true;
}

}  // namespace platform
