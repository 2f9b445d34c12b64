#pragma once

#include <filesystem>
#include <string>

#include "platform/scenario/runner.h"

namespace app {

// A scenario's `expect picture`: a PNG's colours and brightness.
bool readPicture(const std::filesystem::path& file, platform::scenario::PictureFacts& out, std::string& why);

}  // namespace app
