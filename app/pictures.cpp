/*
 * Reduces a PNG to the colours and brightness a scenario checks; on failure it returns false and
 * leaves out untouched.
 */
#include "app/pictures.h"

#include "platform/render/picture_summary.h"

namespace app {

bool readPicture(const std::filesystem::path& file, platform::scenario::PictureFacts& out, std::string& why) {
    platform::PictureSummary summary;
    if (!platform::summarizePng(file, summary, why)) return false;
    out.colours = summary.colours;
    out.brightness = summary.brightness;
    return true;
}

}  // namespace app
