#include "frontend/main_menu_links.h"

#include <utility>

#include "platform/assets.h"
#include "platform/data_file.h"
#include "platform/input/devices.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "progress/keys.h"

namespace frontend {

using platform::Log;

namespace {

constexpr const char* kSettingsFile = "frontend_menu.json";

// The file's links, read once per run: a button pressed again asks again,
// and a bad entry is worth one line, not one per press. An address that is
// not https:// is refused here too, so the line names the entry at fault.
struct FileLinks {
    std::string developerPage, storePage;
};

const FileLinks& fileLinks() {
    static const FileLinks links = [] {
        FileLinks out;
        const platform::DataFile file = platform::DataFile::open(platform::assetPath(kSettingsFile), kSettingsFile);
        if (!file.usable()) return out;
        const platform::DataField list = file.root()["links"];
        if (!list.isObject()) {
            list.bad(list.present() ? "is not an object; no link is set" : "is missing; no link is set");
            return out;
        }
        for (auto [key, slot] : {std::pair{"developerPage", &out.developerPage}, std::pair{"storePage", &out.storePage}}) {
            const platform::DataField f = list[key].keeping("no link");
            std::string url;
            if (!f.read(url)) continue;
            if (!platform::isOpenableLink(url)) f.bad("\"" + url + "\" is not an https:// address");
            else *slot = url;
        }
        return out;
    }();
    return links;
}

}  // namespace

std::string storeLink(StoreLink which) {
    const bool developer = which == StoreLink::DeveloperPage;
    const progress::Key<progress::Text>& key =
        developer ? progress::keys::developer_page_link : progress::keys::store_page_link;
    const std::string stored = key.get();
    if (!stored.empty()) return stored;
    const std::string& fromFile = developer ? fileLinks().developerPage : fileLinks().storePage;
    if (fromFile.empty())
        Log::warning(std::string(key.name()) + " is unset: no setting names an address");
    return fromFile;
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
