#pragma once

#include <filesystem>
#include <optional>

// How busy the city's streets are: the figures of assets/traffic.json, each
// with its built-in value, which a missing, mistyped or out-of-range entry
// keeps (one log line naming the file and the entry).
struct TrafficTuning {
    // Traffic groups: loops of cars round the blocks near a level's start.
    int carGroups = 2;        // per level
    int carsPerGroup = 2;
    int spawnerLoops = 1;     // loops with a spawner that replaces its cars
    float carSpeed = 9.0f;    // m/s
    // People on the pavements and plazas.
    int civilianGroups = 3;   // per level
    int civiliansPerGroup = 4;
    float walkSpeed = 1.4f;   // m/s
    // Animals in the parks.
    int animalsPerPark = 3;
    float animalSpeed = 1.6f;  // m/s; a frightened one runs four times as fast
    // The spawners' own cars after the first, seconds of real time apart.
    float spawnerInterval = 50.0f;
    // The sweeper, the guitar player and a dog on the pavement by the start.
    bool storyCharacters = true;

    // Nothing at all: the streets as they are without their life.
    static TrafficTuning none();

    static TrafficTuning load(const std::filesystem::path& file);
    // The game's figures, read once from assets/traffic.json.
    static const TrafficTuning& get();
    // Reads again on the next get(), from `file` or the assets file.
    static void reload(const std::optional<std::filesystem::path>& file = std::nullopt);
    // These figures until the next reload (benchmarks set the streets
    // empty or full).
    static void use(const TrafficTuning& figures);
};
