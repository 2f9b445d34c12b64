#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// Screen read-back: RGB24, rows top to bottom (the way image files store them).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3; }
    // x from the left, y from the top; {0,0,0} outside.
    struct Rgb {
        uint8_t r, g, b;
    };
    Rgb at(int x, int y) const;
};

// PNG bytes of the image (empty for an empty image).
std::vector<uint8_t> encodePng(const PixelImage& image);
// Decodes PNG bytes back to RGB24 (empty image when they are not a PNG).
PixelImage decodePng(const std::vector<uint8_t>& bytes);
// Writes a PNG file, creating its folder; false (and a log line) on failure.
bool writePng(const PixelImage& image, const std::filesystem::path& file);

}  // namespace platform
