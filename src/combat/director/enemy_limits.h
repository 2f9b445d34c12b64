#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The enemy director's data: the per-level limit tables of the career, titan
// and zombie modes, and the placement figures of each enemy kind. The game's
// copy is assets/enemy_director.json.

// One row of a limit table. An absent value leaves the director's field as
// content set it; a flag is only ever switched on.
struct EnemyLimitRow {
    std::optional<int> maxEnemies, maxCars, maxCrocs, maxheli, maxTank;
    bool tank = false, heli = false, robo = false;
};

// How one kind of enemy is placed around the director.
struct EnemyPlacement {
    float radius = 200.0f;      // random point inside this sphere around the director
    float snap = 50.0f;         // snapped to the navigation mesh within this distance
    float clearance = 20.0f;    // no collider with a rejected tag this close to the point
    float raise = 0.0f;         // placed this far above the snapped point
    float coolDown = 2.0f;      // seconds of real time before the next of its kind
    std::vector<std::string> rejectedTags{"Enemy", "Buildings", "Player"};
};

enum class EnemyKind { Robot, ZombieRobot, Croc, Tank, Heli, Car, Created, Count };

struct EnemyLimits {
    // Rows 0..29 by level index, row 30 for every index past them (and for
    // negative ones).
    static constexpr int kRows = 31;
    std::array<EnemyLimitRow, kRows> career{}, titan{}, zombie{};
    using Placements = std::array<EnemyPlacement, static_cast<size_t>(EnemyKind::Count)>;
    // The director's own figures per kind, used where the file gives none.
    static Placements builtInPlacement();
    Placements placement = builtInPlacement();
    float carDelay = 1.5f;  // game seconds between a car's point being found and the car arriving

    static int rowOf(int index) { return index < 0 || index >= kRows - 1 ? kRows - 1 : index; }
    const EnemyPlacement& of(EnemyKind k) const { return placement[static_cast<size_t>(k)]; }

    // The game's data, read once and kept.
    static const EnemyLimits& game();
    // The tables of the copy of enemy_director.json this build shipped, with
    // the director's own placement figures: what a bad entry falls back on.
    static const EnemyLimits& builtIn();
    // Reads `text` (named `fileName` in the log) over the built-in tables.
    // A bad figure is one log line naming the file and the entry, and keeps
    // the built-in row's figure; an entry whose rows cannot be read is left
    // out, and a row no entry gives keeps the built-in row; the rest of the
    // file still counts. A text that is not JSON keeps every built-in table.
    static std::optional<EnemyLimits> parse(const std::string& text, const std::string& fileName);
    static std::optional<EnemyLimits> load(const std::filesystem::path& file);
};
