/*
 * Reads the combat figures from JSON over built-in defaults. load begins with a default
 * CombatTuning, and Reader replaces one figure at a time once it has passed its checks, so a
 * partly bad file still supplies its good entries. get loads on first use and keeps the result;
 * reload only notes the file and drops that result, so the next get does the reading. References
 * obtained from get are invalid after a reload.
 */
#include "combat/combat_tuning.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"

using nlohmann::json;

namespace {

struct Reader {
    std::string file;

    void bad(const std::string& entry, const std::string& why) const {
        platform::Log::error("combat tuning " + file + ": " + entry + " " + why + ", the default is kept");
    }

    // `out` is written only on the last line, so each early return leaves the default. Zero is
    // accepted unless `positive` is set, as it is for divisors, fire rates, ranges and speeds.
    template <class T>
    void read(const json& parent, const char* key, const std::string& where, T& out, bool positive = false) const {
        // Silent because the callers have already checked the parent and logged the problem.
        if (!parent.is_object()) return;
        auto it = parent.find(key);
        const std::string entry = where.empty() ? std::string(key) : where + "." + key;
        if (it == parent.end()) {
            bad(entry, "is missing");
            return;
        }
        const bool whole = std::is_integral_v<T>;
        // An integer figure must be written as one: 4 passes but 4.0 is refused. A float figure
        // takes either.
        if (!it->is_number() || (whole && !it->is_number_integer())) {
            bad(entry, whole ? "is not a whole number" : "is not a number");
            return;
        }
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < 0.0 || (positive && v <= 0.0)) {
            bad(entry, "is out of range");
            return;
        }
        out = static_cast<T>(v);
    }

    void gun(const json& j, const std::string& where, CombatTuning::Gun& g, bool ranged) const {
        if (!j.is_object()) {
            bad(where, "is not an object");
            return;
        }
        read(j, "damage", where, g.damage);
        read(j, "fireRate", where, g.fireRate, true);
        // Only one of the two is read, under its own key; the other keeps its default.
        read(j, ranged ? "range" : "speed", where, ranged ? g.range : g.speed, true);
    }

    void guns(const json& root, const char* key, std::vector<CombatTuning::Gun>& out, bool ranged) const {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            bad(key, "is not a list");
            return;
        }
        // Bounded by both lists, so the number of guns never changes. Two entries in "carGuns" set
        // the first two guns, leave the third at 80 damage, and log the mismatch.
        for (size_t i = 0; i < it->size() && i < out.size(); ++i)
            gun((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", out[i], ranged);
        if (it->size() != out.size())
            bad(key, "lists " + std::to_string(it->size()) + " guns instead of " + std::to_string(out.size()));
    }
};

std::unique_ptr<CombatTuning>& current() {
    // A function-local static is built on first use, so get works even when called during another
    // file's static initialisation.
    static std::unique_ptr<CombatTuning> tuning;
    return tuning;
}

std::optional<std::filesystem::path>& chosenFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

int CombatTuning::byLevel(int base, int level) const {
    // load refuses a zero step, but a CombatTuning filled in by hand may hold one; falling back to
    // 4 avoids dividing by zero.
    const int every = levelsPerStep > 0 ? levelsPerStep : 4;
    // The division drops the remainder, so levels 0 to 3 add nothing. By default base 40 at level
    // 9 gives 3 × 2 + 40 = 46. Negative levels count as 0.
    return perStep * (std::max(level, 0) / every) + base;
}

CombatTuning CombatTuning::load(const std::filesystem::path& file) {
    CombatTuning t;
    const Reader r{file.filename().string()};
    std::ifstream in(file);
    if (!in) {
        platform::Log::error("combat tuning " + r.file + ": cannot be read, every default is kept");
        return t;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        platform::Log::error("combat tuning " + r.file + ": is not a JSON object, every default is kept");
        return t;
    }
    if (auto it = root.find("playerDamage"); it != root.end() && it->is_object()) {
        const json& p = *it;
        const std::string w = "playerDamage";
        r.read(p, "levelsPerStep", w, t.levelsPerStep, true);
        r.read(p, "perStep", w, t.perStep);
        r.read(p, "bullet", w, t.bullet);
        r.read(p, "missile", w, t.missile);
        r.read(p, "ray", w, t.ray);
        r.read(p, "robotHealth", w, t.robotHealth);
        r.read(p, "enemyMissileParticle", w, t.enemyMissileParticle);
        r.read(p, "enemyMissileContact", w, t.enemyMissileContact);
        r.read(p, "enemyMissileRobotPerLevel", w, t.enemyMissileRobotPerLevel);
        r.read(p, "aiShooterPerLevel", w, t.aiShooterPerLevel);
    } else {
        r.bad("playerDamage", "is not an object");
    }
    r.guns(root, "robotGuns", t.robotGuns, true);
    r.guns(root, "carGuns", t.carGuns, false);
    // Tested here so that an absent entry is logged as missing rather than as not an object.
    if (auto it = root.find("missile"); it != root.end()) r.gun(*it, "missile", t.missileGun, false);
    else r.bad("missile", "is missing");
    return t;
}

const CombatTuning& CombatTuning::get() {
    auto& t = current();
    if (!t) t = std::make_unique<CombatTuning>(load(chosenFile().value_or(platform::assetPath("combat.json"))));
    return *t;
}

void CombatTuning::reload(const std::optional<std::filesystem::path>& file) {
    chosenFile() = file;
    current().reset();
}
