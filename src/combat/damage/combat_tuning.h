#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The figures designers tune without a build, from assets/combat.json: the
// damage the player takes by level and what each player weapon deals. A bad
// or missing entry is logged once, naming the file and the entry, and keeps
// its default; a missing or unreadable file keeps every default.
struct CombatTuning {
    // The player's losses grow by `perStep` every `levelsPerStep` levels
    // from the base of each source.
    int levelsPerStep = 4;
    int perStep = 3;
    int bullet = 4;
    int missile = 40;
    int ray = 4;
    int robotHealth = 4;
    int enemyMissileParticle = 20;
    float enemyMissileContact = 5.0f;
    float enemyMissileRobotPerLevel = 0.75f * 0.07f;
    float aiShooterPerLevel = 0.75f;

    struct Gun {
        float damage = 20.0f;
        float fireRate = 0.2f;
        float range = 120.0f;
        float speed = 100.0f;
    };
    // One per gun the robot gun shop sells, in its order.
    std::vector<Gun> robotGuns{{20, 0.15f, 120, 100}, {35, 0.25f, 140, 100}, {60, 0.5f, 160, 100},
                               {90, 0.6f, 80, 100},   {70, 0.35f, 170, 100}, {24, 0.08f, 150, 100}};
    std::vector<Gun> carGuns{{25, 0.12f, 120, 120}, {40, 0.3f, 120, 90}, {80, 0.8f, 120, 60}};
    Gun missileGun{150, 1.0f, 120, 70};

    // 3 × (L div 4) + base, with the file's step figures.
    int byLevel(int base, int level) const;

    static CombatTuning load(const std::filesystem::path& file);
    // The game's file, read once per run.
    static const CombatTuning& get();
    // Tests point the game at another file (or back, with nullopt).
    static void reload(const std::optional<std::filesystem::path>& file = std::nullopt);
};
