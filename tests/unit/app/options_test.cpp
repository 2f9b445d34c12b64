/*
 * Checks how a command line becomes an app::Options, and the scene lists and messages that go with
 * it. The parsing cases go through parse, which puts a program name in front, calls
 * app::parseOptions and returns the result code, the options and the error text together. The
 * tests on scene names leave the parser out: they hand a small catalog straight to app::sceneList,
 * app::usage and app::unknownScene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "platform/engine.h"

namespace {

struct Parsed {
    app::ParseResult result;
    app::Options options;
    std::string error;
};

// Takes args by value because argv needs writable char pointers. They point into this copy, so
// args must not change after the loop, and it outlives the parseOptions call. {"--seed", "3"}
// arrives there with a count of 3, the program name included.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "mechdrive");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p{};
    p.result = app::parseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

// Compares field by field, so a difference in a field that is not listed here goes unnoticed. A
// new option that takes a value needs its field added for the equals-sign test to see it.
bool sameOptions(const app::Options& a, const app::Options& b) {
    return a.headless == b.headless && a.render == b.render && a.dataDir == b.dataDir && a.seed == b.seed &&
           a.scene == b.scene && a.scenario == b.scenario && a.frames == b.frames && a.screenshot == b.screenshot &&
           a.outDir == b.outDir && a.width == b.width && a.height == b.height && a.sizeGiven == b.sizeGiven &&
           a.renderScale == b.renderScale && a.renderScaleGiven == b.renderScaleGiven;
}

// Added out of build order on purpose: listings must sort them.
platform::SceneCatalog threeScenes() {
    platform::SceneCatalog scenes;
    scenes.add("Garage", 7, [](platform::Scene&) {});
    scenes.add("Menu", 0, [](platform::Scene&) {});
    scenes.add("Arena", 3, [](platform::Scene&) {});
    return scenes;
}

}  // namespace

TEST(Options, EveryValueCanFollowAnEqualsSign) {
    // Each value must differ from what an empty command line gives, or the last check in the loop
    // fails.
    const std::vector<std::vector<std::string>> spaced = {
        {"--data-dir", "some/dir"}, {"--seed", "42"},          {"--scene", "Arena"},  {"--scenario", "a.scenario"},
        {"--frames", "12"},         {"--screenshot", "s.png"}, {"--size", "640x480"},
        {"--out", "shots"},
        {"--render-scale", "0.75"},
        {"--scene", "a=b"},  // only the first '=' of "--scene=a=b" splits
    };
    for (const auto& args : spaced) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Parsed apart = parse(args);
        const Parsed joined = parse({args[0] + "=" + args[1]});
        ASSERT_EQ(apart.result, app::ParseResult::Run) << apart.error;
        ASSERT_EQ(joined.result, app::ParseResult::Run) << joined.error;
        EXPECT_TRUE(sameOptions(apart.options, joined.options));
        // If both spellings were accepted but ignored, they would still match each other;
        // comparing with the defaults catches that.
        EXPECT_FALSE(sameOptions(joined.options, parse({}).options)) << "the value was not taken";
    }
}

TEST(Options, BadArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--list-scenes=1"}, "--list-scenes takes no value"},
        {{"--dev=1"}, "--dev takes no value"},
        {{"--seed="}, "--seed needs a whole number"},
        {{"--seed=abc"}, "--seed needs a whole number, not \"abc\""},
        {{"--frames=-1"}, "--frames needs a count of 0 or more"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--scenario="}, "--scenario needs a file name"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--out="}, "--out needs a folder"},
        {{"--size=12"}, "--size needs WIDTHxHEIGHT"},
        {{"--render-scale=0.4"}, "--render-scale needs a number from 0.5 to 1, not \"0.4\""},
        {{"--render-scale=1.5"}, "--render-scale needs a number from 0.5 to 1"},
        {{"--render-scale=nan"}, "--render-scale needs a number from 0.5 to 1"},
        {{"--render-scale=0.7x"}, "--render-scale needs a number from 0.5 to 1"},
        {{"--seed"}, "--seed needs a value"},
        {{"--bogus=1"}, "unknown option \"--bogus=1\""},
    };
    for (const auto& c : cases) {
        // Each row needs at least one argument, since the first one labels the trace.
        SCOPED_TRACE(c.args[0]);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result, app::ParseResult::Error);
        // A substring search, so a row may give only the part of the message it cares about:
        // "--seed needs a whole number" also matches the longer text that quotes "abc".
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

TEST(Options, RenderScaleTakesItsRangeEndsAndIsFullSizeUnlessGiven) {
    EXPECT_EQ(parse({}).options.renderScale, 1.0f);
    EXPECT_FALSE(parse({}).options.renderScaleGiven);
    // Both ends of the range are accepted; 0.4 and 1.5, just outside it, are refused in the test
    // above.
    for (const auto& [text, value] : std::vector<std::pair<std::string, float>>{{"0.5", 0.5f}, {"1", 1.0f}, {"0.8", 0.8f}}) {
        const Parsed p = parse({"--render-scale", text});
        ASSERT_EQ(p.result, app::ParseResult::Run) << p.error;
        EXPECT_FLOAT_EQ(p.options.renderScale, value);
        // "1" equals the default, so this flag is the only sign that the scale was given.
        EXPECT_TRUE(p.options.renderScaleGiven);
    }
}

// The development aids stay off unless asked for by name.
TEST(Options, DevelopmentAidsOnlyWithDev) {
    EXPECT_FALSE(parse({}).options.dev);
    EXPECT_FALSE(parse({"--headless", "--no-ads"}).options.dev);
    // --dev takes no value, so the --seed after it must still be read as an option of its own.
    const Parsed on = parse({"--dev", "--seed", "3"});
    ASSERT_EQ(on.result, app::ParseResult::Run) << on.error;
    EXPECT_TRUE(on.options.dev);
    EXPECT_EQ(on.options.seed, 3u);
}

TEST(Options, ListScenesStopsParsingLikeHelp) {
    // "--bogus" would be an error if it were read, so this result shows that parsing ended at
    // --list-scenes.
    EXPECT_EQ(parse({"--list-scenes", "--bogus"}).result, app::ParseResult::ListScenes);
    EXPECT_EQ(parse({"--seed=3", "--list-scenes"}).result, app::ParseResult::ListScenes);
}

TEST(Options, ScenesAreListedAndNamedInBuildOrder) {
    const auto scenes = threeScenes();
    // The catalog was filled in the order 7, 0, 3, so this order can only come from sorting by
    // build index.
    EXPECT_EQ(app::sceneList(scenes), "Menu 0\nArena 3\nGarage 7\n");
    EXPECT_NE(app::usage(scenes).find("scenes:\n  Menu (0), Arena (3), Garage (7)\n"), std::string::npos)
        << app::usage(scenes);
    EXPECT_NE(app::usage(platform::SceneCatalog{}).find("(none in this build)"), std::string::npos);
}

TEST(Options, AnUnknownSceneIsNamedWithTheScenesThereAre) {
    const auto scenes = threeScenes();
    app::Options options;
    EXPECT_EQ(app::unknownScene(options, scenes), "") << "no --scene: the first scene";
    options.scene = "Arena";
    EXPECT_EQ(app::unknownScene(options, scenes), "");
    // Scene names are matched with case: "Arena" passed just above, "arena" does not.
    options.scene = "arena";
    EXPECT_EQ(app::unknownScene(options, scenes),
              "no scene named \"arena\"; the scenes are: Menu (0), Arena (3), Garage (7)");
}

TEST(Options, OnlyAnOpenEndedHeadlessRunSaysHowItEnds) {
    // A frame count of 0 also counts as a given end, so headlessEnding has to tell --frames=0 from
    // no --frames at all.
    const struct {
        std::vector<std::string> args;
        bool says;
    } cases[] = {
        {{"--headless"}, true},
        {{"--headless", "--seed=2"}, true},
        {{"--headless", "--frames=0"}, false},
        {{"--headless", "--frames", "10"}, false},
        {{"--scenario=x.scenario"}, false},
        {{"--headless", "--scenario", "x.scenario"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // back() must not be called on an empty vector, and the windowed row has no arguments.
        SCOPED_TRACE(c.args.empty() ? "(windowed)" : c.args.back());
        const Parsed p = parse(c.args);
        ASSERT_EQ(p.result, app::ParseResult::Run) << p.error;
        const std::string line = app::headlessEnding(p.options);
        if (c.says) {
            EXPECT_NE(line.find("until the game quits"), std::string::npos) << line;
            EXPECT_NE(line.find("--frames N"), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        } else {
            EXPECT_EQ(line, "");
        }
    }
}
