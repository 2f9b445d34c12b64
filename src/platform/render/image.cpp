/*
 * Reads single pixels, converts images to and from PNG bytes with stb, and writes PNG files.
 * Pixels are tightly packed, three bytes each, top row first. writePng() encodes fully in memory
 * before it touches the disk, so an image that can't be encoded leaves no file behind.
 */
#include "platform/render/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/log.h"

namespace platform {

PixelImage::Rgb PixelImage::at(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    // Widened to size_t before multiplying so large images don't overflow int. At width 4, pixel
    // (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::vector<uint8_t> encodePng(const PixelImage& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    // The read-back already flipped rows to top-first; stb must not flip again.
    stbi_flip_vertically_on_write(0);
    // Appends, since stb may deliver the data in pieces. It captures nothing, as stb takes a plain
    // function pointer, so the vector travels through context.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // The last argument is the row stride in bytes. A failed encode may leave partial bytes, so
    // they are cleared.
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3)) out.clear();
    return out;
}

PixelImage decodePng(const std::vector<uint8_t>& bytes) {
    PixelImage img;
    if (bytes.empty()) return img;
    int w = 0, h = 0, channels = 0;
    // The final 3 makes stb convert to RGB whatever the file holds; channels only reports the
    // file's own count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!data) return img;
    img.width = w;
    img.height = h;
    img.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(data);
    return img;
}

bool writePng(const PixelImage& image, const std::filesystem::path& file) {
    const auto bytes = encodePng(image);
    if (bytes.empty()) {
        Log::error("no image to write to " + file.string());
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent, so there is no folder to make.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            Log::error("cannot write " + file.string() + ": cannot make its folder (" + ec.message() + ")");
            return false;
        }
    }
    // Plain C files so the OS's reason for a failure (errno) reaches the message.
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        Log::error("cannot write " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved now because fclose may overwrite errno.
    const int writeErrno = errno;
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const int reason = !written ? writeErrno : errno;
        Log::error("cannot write " + file.string() + ": " + (reason ? std::strerror(reason) : "write failed"));
        return false;
    }
    return true;
}

}  // namespace platform
