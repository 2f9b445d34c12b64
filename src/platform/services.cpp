/*
 * Records what the game reports or asks of the device and passes it on where a receiver is set.
 * Events, links and shared texts join their lists and the log before an observer, opener or sharer
 * runs, so the record stands even when the receiver refuses.
 */
#include "platform/services.h"

#include <fstream>

#include "platform/log.h"
#include "platform/user_folders.h"

namespace platform {

std::string_view progressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Start";
}

void Analytics::progressionEvent(ProgressionStatus status, std::string_view text) {
    m_events.push_back({status, std::string(text)});
    Log::info("analytics: progression " + std::string(progressionStatusName(status)) + " \"" + std::string(text) + "\"");
    // A copy: an observer may report again or clear the list it is told about.
    const Event event = m_events.back();
    onEvent.raise(event);
}

// Case-sensitive substring match, so an empty text is found as soon as one event is recorded.
bool Analytics::contains(std::string_view text) const {
    for (const auto& e : m_events) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

void Device::openUrl(std::string_view url) {
    m_urls.emplace_back(url);
    Log::info("open link " + std::string(url));
    if (m_opener && !m_opener(std::string(url))) Log::warning("the desktop could not open " + std::string(url));
}

bool Device::share(std::string_view text) {
    m_shared.emplace_back(text);
    Log::info("share \"" + std::string(text) + "\"");
    // With no sharer set, the null test skips the call and the result stays true.
    if (m_sharer && !m_sharer(std::string(text))) {
        Log::warning("the desktop could not take the shared text");
        return false;
    }
    return true;
}

std::filesystem::path Device::temporaryCachePath() const { return UserFolders::cacheHome(m_dataDir / "cache"); }

bool Device::writeFile(const std::filesystem::path& file, const void* bytes, size_t size) {
    // The error code keeps create_directories from throwing on a filesystem error. Its value is
    // not read, because a folder that is still absent makes the open below fail.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) {
        Log::error("cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace platform
