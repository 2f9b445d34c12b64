/*
 * Keeps one lazily loaded set of combat figures for the whole process. Loading starts from the
 * built-in defaults and lets entries of the file overwrite their own fields, so a partly filled
 * file still yields a complete set. The first request reads the chosen file, or combat.json when
 * none is chosen; a reload only changes that choice and drops the loaded set, leaving the next
 * request to read again.
 */
#include "combat/damage/combat_tuning.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/assets.h"
#include "platform/data_file.h"

namespace {

using platform::DataField;
using platform::DataFile;

// What the figures may be. The player has 500 health, so one hit of more
// than 500 is a slip; a gun's damage is against enemies of a few hundred
// health (a robot's bullet that kills outright is the gun's own rule, not a
// figure here). Fire rates are seconds between shots, ranges and speeds
// metres and metres a second.
constexpr int kMaxPlayerDamage = 500;
constexpr float kMaxPlayerDamageF = 500.0f;
constexpr int kMaxLevelsPerStep = 100;
constexpr float kMaxGunDamage = 10000.0f;
constexpr float kMinFireRate = 0.01f, kMaxFireRate = 60.0f;
constexpr float kMinReach = 1.0f, kMaxReach = 5000.0f;

// On entry g holds the built-in gun, and its fields are replaced one by one. Only one of range and
// speed is read: robot guns take a range, car guns and the missile take a speed, and the other
// figure stays built in.
void gun(const DataField& j, CombatTuning::Gun& g, bool ranged) {
    if (!j.isObject()) {
        j.bad(j.present() ? "is not an object; keeping the built-in gun" : "is missing; keeping the built-in gun");
        return;
    }
    j["damage"].read(g.damage, 0.0f, kMaxGunDamage);
    j["fireRate"].read(g.fireRate, kMinFireRate, kMaxFireRate);
    if (ranged) j["range"].read(g.range, kMinReach, kMaxReach);
    else j["speed"].read(g.speed, kMinReach, kMaxReach);
}

void guns(const DataField& root, const char* key, std::vector<CombatTuning::Gun>& out, bool ranged) {
    const DataField list = root[key];
    if (!list.isList()) {
        list.bad(list.present() ? "is not a list; keeping the built-in guns" : "is missing; keeping the built-in guns");
        return;
    }
    // The loop stops at the shorter of the two lists. With six built-in robot guns, a list of four
    // changes the first four, and a list of eight has its last two ignored.
    for (size_t i = 0; i < list.size() && i < out.size(); ++i) gun(list[i], out[i], ranged);
    if (list.size() != out.size())
        list.bad("lists " + std::to_string(list.size()) + " guns instead of " + std::to_string(out.size()) +
                 "; the others keep the built-in figures");
}

std::unique_ptr<CombatTuning>& current() {
    static std::unique_ptr<CombatTuning> tuning;
    return tuning;
}

std::optional<std::filesystem::path>& chosenFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

// With the defaults, level 9 and base 4 give 3 × 2 + 4 = 10. A negative level counts as level 0.
int CombatTuning::byLevel(int base, int level) const {
    // The field is public, so a zero or negative step set outside load falls back to 4 instead of
    // dividing by zero.
    const int every = levelsPerStep > 0 ? levelsPerStep : 4;
    // In 64 bits: a stored level in the billions must not wrap the damage.
    const long long v = static_cast<long long>(perStep) * (std::max(level, 0) / every) + base;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CombatTuning CombatTuning::load(const std::filesystem::path& file) {
    CombatTuning t;
    const DataFile data = DataFile::open(file, file.filename().string());
    if (!data.usable()) return t;
    const DataField root = data.root();
    const DataField p = root["playerDamage"];
    if (p.isObject()) {
        p["levelsPerStep"].read(t.levelsPerStep, 1, kMaxLevelsPerStep);
        p["perStep"].read(t.perStep, 0, kMaxPlayerDamage);
        p["bullet"].read(t.bullet, 0, kMaxPlayerDamage);
        p["missile"].read(t.missile, 0, kMaxPlayerDamage);
        p["ray"].read(t.ray, 0, kMaxPlayerDamage);
        p["robotHealth"].read(t.robotHealth, 0, kMaxPlayerDamage);
        p["enemyMissileParticle"].read(t.enemyMissileParticle, 0, kMaxPlayerDamage);
        p["enemyMissileContact"].read(t.enemyMissileContact, 0.0f, kMaxPlayerDamageF);
        p["enemyMissileRobotPerLevel"].read(t.enemyMissileRobotPerLevel, 0.0f, kMaxPlayerDamageF);
        p["aiShooterPerLevel"].read(t.aiShooterPerLevel, 0.0f, kMaxPlayerDamageF);
    } else {
        p.bad(p.present() ? "is not an object; keeping the built-in figures" : "is missing; keeping the built-in figures");
    }
    guns(root, "robotGuns", t.robotGuns, true);
    guns(root, "carGuns", t.carGuns, false);
    gun(root["missile"], t.missileGun, false);
    return t;
}

// The reference is dead after the next reload, which destroys the set it points to.
const CombatTuning& CombatTuning::get() {
    auto& t = current();
    if (!t) t = std::make_unique<CombatTuning>(load(chosenFile().value_or(platform::assetPath("combat.json"))));
    return *t;
}

void CombatTuning::reload(const std::optional<std::filesystem::path>& file) {
    chosenFile() = file;
    current().reset();
}
