#pragma once

#include <string>

namespace platform {
class Device;
}

// The addresses the main menu's store buttons open and share. They are
// settings: a preference of the same name wins over the game's data file
// (frontend_menu.json, "links"), so a build for another store needs no code.
namespace frontend {

enum class StoreLink { DeveloperPage, StorePage };

// The address of the link; empty (logged) when no setting names one.
std::string storeLink(StoreLink which);

// Opens an https:// address through the device. Anything else is refused
// with one log line and opens nothing.
bool openStoreLink(platform::Device& device, const std::string& url);

}  // namespace frontend
