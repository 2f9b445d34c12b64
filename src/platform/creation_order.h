#pragma once

#include <cstdint>

namespace platform {

class Trackable;

// The order objects and components were made in: a later one has a higher
// number (slots in the handle table are reused; these numbers never are).
uint64_t creationSerial(const Trackable& t);

}  // namespace platform
