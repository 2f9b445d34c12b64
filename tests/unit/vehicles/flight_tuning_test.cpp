/*
 * Checks how flight settings are read from JSON: the shipped file must load without a log line,
 * and bad input must be reported and replaced by the built-in values. The tests judge the loader
 * by the recent log, so they clear it before each load. Echo is switched off for the run and back
 * on at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets.h"
#include "platform/log.h"
#include "support/temp_dir.h"
#include "vehicles/flight_tuning.h"

namespace mdtest {
namespace {

FlightTuning fromText(const TempDir& dir, const std::string& text) {
    const auto file = dir / "flight.json";
    // The stream is a temporary, so it is closed and written out at the end of this statement,
    // before load opens the file.
    std::ofstream(file) << text;
    return FlightTuning::load(file);
}

TEST(FlightTuningFile, TheShippedFileIsReadWithoutAComplaint) {
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    const FlightTuning t = FlightTuning::load(platform::assetPath("flight.json"));
    EXPECT_TRUE(platform::Log::recent().empty());
    EXPECT_GT(t.heli.MaxEngineForce, 0.0f);
    EXPECT_FLOAT_EQ(t.plane.missileRate, 2.0f);
    platform::Log::setEcho(true);
}

TEST(FlightTuningFile, EachBadEntryIsOneLineNamingItAndKeepsTheBuiltInValue) {
    platform::Log::setEcho(false);
    const FlightTuning builtIn;
    const TempDir dir;
    struct Case {
        const char* what;
        const char* text;
        const char* entry;
    };
    for (const Case& k : {Case{"an engine of 0", R"({"helicopter": {"MaxEngineForce": 0}})", "helicopter.MaxEngineForce"},
                          Case{"a text", R"({"plane": {"missileRate": "fast"}})", "plane.missileRate"},
                          Case{"past its range", R"({"dragon": {"footStepSeconds": 1e9}})", "dragon.footStepSeconds"},
                          Case{"a negative drag", R"({"helicopter": {"drag": -2}})", "helicopter.drag"}}) {
        SCOPED_TRACE(k.what);
        platform::Log::clearRecent();
        const FlightTuning t = fromText(dir, k.text);
        size_t naming = 0;
        for (const std::string& line : platform::Log::recent()) {
            if (line.find("flight.json") != std::string::npos && line.find(k.entry) != std::string::npos) ++naming;
        }
        EXPECT_EQ(naming, 1u);
        // All four values are compared in each case, so a bad entry must leave its own field and
        // the other three as built in.
        EXPECT_FLOAT_EQ(t.heli.MaxEngineForce, builtIn.heli.MaxEngineForce);
        EXPECT_FLOAT_EQ(t.heli.drag, builtIn.heli.drag);
        EXPECT_FLOAT_EQ(t.plane.missileRate, builtIn.plane.missileRate);
        EXPECT_FLOAT_EQ(t.dragon.footStepSeconds, builtIn.dragon.footStepSeconds);
    }
    platform::Log::clearRecent();
    const FlightTuning broken = fromText(dir, "not json");
    // A text that does not parse gives one line for the whole file, not one for each entry.
    EXPECT_EQ(platform::Log::recent().size(), 1u);
    EXPECT_FLOAT_EQ(broken.heli.MaxSpeed, builtIn.heli.MaxSpeed);
    platform::Log::setEcho(true);
}

}  // namespace
}  // namespace mdtest
