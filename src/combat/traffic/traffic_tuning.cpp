/*
 * load starts from the built-in values and overwrites those for which the file has a usable entry.
 * get keeps one loaded set in current() and hands it out until reload empties it, after which the
 * next call reads again from chosenFile() or the assets file. use fills current() directly, so no
 * file is read after it.
 */
#include "combat/traffic/traffic_tuning.h"

#include <memory>

#include "platform/assets.h"
#include "platform/data_file.h"

namespace {

using platform::DataField;
using platform::DataFile;

// Beyond these the streets jam and the frame budget goes: the city has
// eight blocks a side, and a crowd of a few hundred agents is its limit.
constexpr int kMaxGroups = 12;
constexpr int kMaxPerGroup = 12;
constexpr float kMaxCarSpeed = 30.0f;
constexpr float kMaxWalkSpeed = 6.0f;

// As a local static this is built on first use, so it is ready even for a call made while other
// files' statics are still being set up.
std::unique_ptr<TrafficTuning>& current() {
    static std::unique_ptr<TrafficTuning> tuning;
    return tuning;
}

std::optional<std::filesystem::path>& chosenFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

TrafficTuning TrafficTuning::load(const std::filesystem::path& file) {
    TrafficTuning t;
    const DataFile data = DataFile::open(file, file.filename().string());
    if (!data.usable()) return t;
    const DataField root = data.root();
    const DataField cars = root["cars"];
    if (cars.isObject()) {
        cars["groups"].read(t.carGroups, 0, kMaxGroups);
        // Group counts may be 0 but the number per group starts at 1: a kind of traffic is turned
        // off by its groups.
        cars["perGroup"].read(t.carsPerGroup, 1, kMaxPerGroup);
        cars["spawnerLoops"].read(t.spawnerLoops, 0, kMaxGroups);
        cars["speed"].read(t.carSpeed, 1.0f, kMaxCarSpeed);
        cars["spawnerInterval"].read(t.spawnerInterval, 1.0f, 600.0f);
    } else {
        // Each section stands alone: with cars missing, the civilians and animals below are still
        // read.
        cars.bad(cars.present() ? "is not an object; keeping the built-in cars" : "is missing; keeping the built-in cars");
    }
    const DataField people = root["civilians"];
    if (people.isObject()) {
        people["groups"].read(t.civilianGroups, 0, kMaxGroups);
        people["perGroup"].read(t.civiliansPerGroup, 1, kMaxPerGroup);
        people["walkSpeed"].read(t.walkSpeed, 0.2f, kMaxWalkSpeed);
    } else {
        people.bad(people.present() ? "is not an object; keeping the built-in civilians"
                                    : "is missing; keeping the built-in civilians");
    }
    root["storyCharacters"].readIf(t.storyCharacters);
    const DataField animals = root["animals"];
    if (animals.isObject()) {
        animals["perPark"].read(t.animalsPerPark, 0, kMaxPerGroup);
        animals["walkSpeed"].read(t.animalSpeed, 0.2f, kMaxWalkSpeed);
    } else {
        animals.bad(animals.present() ? "is not an object; keeping the built-in animals"
                                      : "is missing; keeping the built-in animals");
    }
    return t;
}

// The reference points into the set that use and reload destroy, so fetch it again after either
// instead of keeping it.
const TrafficTuning& TrafficTuning::get() {
    auto& t = current();
    if (!t) t = std::make_unique<TrafficTuning>(load(chosenFile().value_or(platform::assetPath("traffic.json"))));
    return *t;
}

TrafficTuning TrafficTuning::none() {
    TrafficTuning t;
    t.carGroups = t.spawnerLoops = t.civilianGroups = t.animalsPerPark = 0;
    t.storyCharacters = false;
    return t;
}

// The copy is made before the old set is released, so figures may even be the reference that get
// returned.
void TrafficTuning::use(const TrafficTuning& figures) { current() = std::make_unique<TrafficTuning>(figures); }

void TrafficTuning::reload(const std::optional<std::filesystem::path>& file) {
    chosenFile() = file;
    current().reset();
}
