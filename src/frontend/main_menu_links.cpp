/*
 * Finds the store addresses and opens them. storeLink asks the stored preferences first and falls
 * back to the JSON settings file, and openStoreLink passes an address to the device only once it
 * is accepted as openable.
 */
#include "frontend/main_menu_links.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/input/devices.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace frontend {

using platform::Log;

namespace {

constexpr const char* kSettingsFile = "frontend_menu.json";

// The file is read again on each call and nothing is cached. Each failure gives an empty string
// and one log line naming the entry.
std::string fromFile(const char* entry) {
    const auto path = platform::assetPath(kSettingsFile);
    std::ifstream in(path);
    if (!in) {
        Log::warning(std::string(kSettingsFile) + ": cannot be read, so links." + entry + " is unset");
        return {};
    }
    // The false turns exceptions off, so broken JSON comes back as a discarded value, tested next.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::warning(std::string(kSettingsFile) + ": not a JSON object, so links." + entry + " is unset");
        return {};
    }
    const auto links = doc.find("links");
    // The order matters: the entry may be indexed only once links is known to be an object that
    // contains it.
    if (links == doc.end() || !links->is_object() || !links->contains(entry) || !(*links)[entry].is_string()) {
        Log::warning(std::string(kSettingsFile) + ": links." + entry + " is missing or not a text");
        return {};
    }
    return (*links)[entry].get<std::string>();
}

}  // namespace

std::string storeLink(StoreLink which) {
    const bool developer = which == StoreLink::DeveloperPage;
    const std::string stored = platform::Prefs::getString(developer ? kDeveloperPageKey : kStorePageKey);
    // A preference stored as empty text counts as unset, so the file still gets its turn.
    if (!stored.empty()) return stored;
    return fromFile(developer ? "developerPage" : "storePage");
}

bool openStoreLink(platform::Device& device, const std::string& url) {
    if (!platform::isOpenableLink(url)) {
        Log::warning("store link refused: \"" + url + "\" is not an https:// address");
        return false;
    }
    device.openUrl(url);
    return true;
}

}  // namespace frontend
