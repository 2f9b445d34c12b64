#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/multicast.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
// "Start", "Complete" or "Fail".
std::string_view progressionStatusName(ProgressionStatus status);

// The analytics service. It records what it was told, so tests and scenario
// files can check the texts the game reports; a real backend would forward.
class Analytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string text;
    };
    void initialize() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void progressionEvent(ProgressionStatus status, std::string_view text);
    const std::vector<Event>& events() const { return m_events; }
    bool contains(std::string_view text) const;
    void clear() { m_events.clear(); }

    // Hears every progression event once it is recorded, so a file log or a
    // backend can ride along without game code reporting any differently.
    Multicast<const Event&> onEvent;

private:
    bool m_initialized = false;
    std::vector<Event> m_events;
};

// The device: vibration, screen sleep, links, quitting, names and folders.
// Calls are recorded; the windowed build also forwards links to the desktop.
class Device {
public:
    void vibrate() { ++m_vibrations; }
    int vibrations() const { return m_vibrations; }
    void setKeepScreenAwake(bool awake) { m_keepAwake = awake; }
    bool keepScreenAwake() const { return m_keepAwake; }
    void openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return m_urls; }
    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }
    void clearQuit() { m_quit = false; }
    std::string productName() const { return "Mechdrive"; }
    const std::filesystem::path& dataDirectory() const { return m_dataDir; }
    // $XDG_CACHE_HOME/mechdrive (~/.cache/mechdrive); the data folder's cache/ with no home.
    std::filesystem::path temporaryCachePath() const;
    void setDataDirectory(std::filesystem::path dir) { m_dataDir = std::move(dir); }
    // Writes bytes to a file, creating its folder; false (and a log line) on failure.
    bool writeFile(const std::filesystem::path& file, const void* bytes, size_t size);

    // Set by the windowed front end to hand links to the desktop.
    using UrlOpener = bool (*)(const std::string& url);
    void setUrlOpener(UrlOpener opener) { m_opener = opener; }

    // The share sheet: hands `text` to whatever the platform shares through
    // (the desktop's clipboard). Recorded and logged; a run with no sharer
    // (headless) stops there. False only when the sharer refused it.
    bool share(std::string_view text);
    const std::vector<std::string>& sharedTexts() const { return m_shared; }
    using Sharer = bool (*)(const std::string& text);
    void setSharer(Sharer sharer) { m_sharer = sharer; }

private:
    int m_vibrations = 0;
    bool m_keepAwake = false;
    bool m_quit = false;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_shared;
    std::filesystem::path m_dataDir = ".";
    UrlOpener m_opener = nullptr;
    Sharer m_sharer = nullptr;
};

}  // namespace platform
