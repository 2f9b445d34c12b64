#pragma once

#include <string_view>
#include <utility>

namespace platform {

// The text of a data file as this build shipped it (assets/NAME when the
// game was built), compiled into the program: what a loader falls back on
// for an entry the file on disk gets wrong, when the built-in values are
// data rather than code (the levels, the enemy director's tables). Empty for
// a file the build does not carry.
std::string_view builtInCopy(std::string_view name);

}  // namespace platform
