/*
 * Checks that Device::share() records every text it is given, whatever the sharer answers, and
 * returns false with a log message just when the sharer refuses. One Device serves all cases, so
 * its list of texts grows by one per case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/services.h"

using namespace platform;

namespace {

// A global, because the sharers are plain functions and have no other place to leave what they
// received.
std::string g_handed;
bool takes(const std::string& text) {
    g_handed = text;
    return true;
}
bool refuses(const std::string&) { return false; }

TEST(DeviceShare, RecordsEveryTextAndReportsOnlyARefusal) {
    Log::setEcho(false);
    struct Case {
        Device::Sharer sharer;
        bool accepted;
    };
    // With no sharer set, recording the text already counts as success.
    const Case cases[] = {{nullptr, true}, {&takes, true}, {&refuses, false}};
    Device device;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        device.setSharer(cases[i].sharer);
        // Cleared per case, so a text left by `takes` cannot pass for one handed over later.
        g_handed.clear();
        Log::clearRecent();
        const std::string text = "https://example.org/" + std::to_string(i);
        EXPECT_EQ(device.share(text), cases[i].accepted);
        EXPECT_EQ(device.sharedTexts().back(), text);
        EXPECT_EQ(device.sharedTexts().size(), i + 1);
        EXPECT_TRUE(Log::contains("share \"" + text + "\""));
        EXPECT_EQ(g_handed, cases[i].sharer == &takes ? text : std::string());
        EXPECT_EQ(Log::contains("could not take the shared text"), !cases[i].accepted);
    }
    Log::setEcho(true);
}

}  // namespace
