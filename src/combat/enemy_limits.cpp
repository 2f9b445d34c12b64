/*
 * Turns the JSON text of the enemy director into an EnemyLimits value. game calls load on first
 * use, load hands the file's text to parse, and parse fills the career and zombie tables, then
 * titan on top of a copy of career, then the placement figures and the car delay. The small
 * readers throw Bad for a value they reject, and the caller that owns the entry catches it, logs
 * it and goes on, so such a value costs its own entry and not the whole file.
 */
#include "combat/enemy_limits.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets.h"
#include "platform/log.h"

using nlohmann::json;

namespace {

// Carries the text for the log from a reader to the catch around the entry; the catching side adds
// the file name and what happens instead.
struct Bad {
    std::string what;
};

// A row that places nothing: what a level falls back to when its row is bad
// or missing.
EnemyLimitRow emptyRow() {
    EnemyLimitRow r;
    // The zeros have to be written out: a default row holds absent values, which would leave the
    // director's own limits in force instead of placing nothing.
    r.maxEnemies = r.maxCars = r.maxCrocs = r.maxheli = r.maxTank = 0;
    return r;
}

// "7", "19-29" or "30+" (the last row).
std::pair<int, int> rowsOf(const json& j, const std::string& where) {
    if (!j.is_string()) throw Bad{where + ".rows is not a text like \"3\", \"19-29\" or \"30+\""};
    const std::string s = j.get<std::string>();
    auto whole = [&](const std::string& t) {
        // Checked before stoi, which would read "7x" as 7 and accept a sign. The empty text is
        // caught too, so "-5", split at its dash, fails on its first half.
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
            throw Bad{where + ".rows \"" + s + "\" is not a row number or range"};
        return std::stoi(t);
    };
    int from = 0, to = 0;
    // "30+" gives 30 to 30, the same as "30"; "19+" is refused, since the open end stands only for
    // the last row.
    if (!s.empty() && s.back() == '+') {
        from = whole(s.substr(0, s.size() - 1));
        to = EnemyLimits::kRows - 1;
        if (from != EnemyLimits::kRows - 1) throw Bad{where + ".rows \"" + s + "\": only the last row ends in +"};
    } else if (const auto dash = s.find('-'); dash != std::string::npos) {
        from = whole(s.substr(0, dash));
        to = whole(s.substr(dash + 1));
    } else {
        from = to = whole(s);
    }
    // Both numbers are digits only and so never negative; checking the order and the upper end is
    // enough to keep every index inside the table. "29-19" and "31" both fail here.
    if (from > to || to >= EnemyLimits::kRows) throw Bad{where + ".rows \"" + s + "\" is out of 0-30"};
    return {from, to};
}

EnemyLimitRow rowOf(const json& j, const std::string& where) {
    EnemyLimitRow r;
    // Each pair joins a key to the address of a field in r, so writing through slot fills the row.
    for (auto [key, slot] : {std::pair{"maxEnemies", &r.maxEnemies}, std::pair{"maxCars", &r.maxCars},
                             std::pair{"maxCrocs", &r.maxCrocs}, std::pair{"maxheli", &r.maxheli},
                             std::pair{"maxTank", &r.maxTank}}) {
        auto it = j.find(key);
        // A missing or null limit stays absent, which is not the same as 0: absent leaves the
        // director's field alone, 0 sets the limit to none.
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_number_integer() || it->get<int>() < 0)
            throw Bad{where + "." + key + " is not a whole number of 0 or more"};
        *slot = it->get<int>();
    }
    for (auto [key, slot] : {std::pair{"tank", &r.tank}, std::pair{"heli", &r.heli}, std::pair{"robo", &r.robo}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // Unlike the limits above, a null flag is an error; only a missing key means false.
        if (!it->is_boolean()) throw Bad{where + "." + key + " is not true or false"};
        *slot = it->get<bool>();
    }
    return r;
}

// Fills `table` from the rows in `j`. `complete`: every row must be given
// once (career, zombie); otherwise the rows replace those already there.
void readTable(const json& root, const char* name, std::array<EnemyLimitRow, EnemyLimits::kRows>& table,
               bool complete, const std::string& file) {
    // Marks the rows this list has set, both to refuse duplicates and to find the gaps afterwards.
    std::array<bool, EnemyLimits::kRows> given{};
    auto it = root.find(name);
    if (it == root.end() || !it->is_array()) {
        platform::Log::error(file + ": \"" + name + "\" is not a list of rows; its levels place no enemies");
        if (complete) table.fill(emptyRow());
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        try {
            const json& j = (*it)[i];
            if (!j.is_object()) throw Bad{where + " is not an object"};
            auto rows = j.find("rows");
            if (rows == j.end()) throw Bad{where + " has no \"rows\""};
            const auto [from, to] = rowsOf(*rows, where);
            // Range and values are both read before the table is touched, so an entry with a bad
            // value changes no row.
            const EnemyLimitRow row = rowOf(j, where);
            for (int r = from; r <= to; ++r) {
                // The first entry to give a row wins: after "0-5", an entry "4-8" fails at row 4,
                // and rows 4 and 5 keep their first values.
                if (given[static_cast<size_t>(r)]) throw Bad{where + " gives row " + std::to_string(r) + " twice"};
                given[static_cast<size_t>(r)] = true;
                table[static_cast<size_t>(r)] = row;
            }
        } catch (const Bad& bad) {
            platform::Log::error(file + ": " + bad.what + "; the entry is left out");
        }
    }
    // For titan, rows not given keep the career values they came with. In a complete table, a row
    // whose entry was rejected counts as missing and is emptied below.
    if (!complete) return;
    for (int r = 0; r < EnemyLimits::kRows; ++r) {
        if (given[static_cast<size_t>(r)]) continue;
        platform::Log::error(file + ": " + name + " has no row " + std::to_string(r) + "; that level places no enemies");
        table[static_cast<size_t>(r)] = emptyRow();
    }
}

// A missing key is no error and returns the fallback; a value that is present but wrong throws.
// zeroOk decides whether 0 passes.
float positive(const json& j, const char* key, float fallback, const std::string& where, bool zeroOk) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number() || it->get<float>() < 0.0f || (!zeroOk && it->get<float>() == 0.0f))
        throw Bad{where + "." + key + " is not a number " + (zeroOk ? "of 0 or more" : "above 0")};
    return it->get<float>();
}

void readPlacement(const json& root, EnemyLimits& out, const std::string& file) {
    // Ties each key to its enum value. A new kind needs a pair here and a set line in
    // builtInPlacement.
    static constexpr std::pair<const char*, EnemyKind> kKinds[] = {
        {"robot", EnemyKind::Robot}, {"zombieRobot", EnemyKind::ZombieRobot}, {"croc", EnemyKind::Croc},
        {"tank", EnemyKind::Tank},   {"heli", EnemyKind::Heli},               {"car", EnemyKind::Car},
        {"created", EnemyKind::Created}};
    auto it = root.find("placement");
    if (it == root.end() || !it->is_object()) {
        platform::Log::error(file + ": \"placement\" is not an object; the built-in placement figures are used");
        return;
    }
    for (const auto& [key, kind] : kKinds) {
        const std::string where = std::string("placement.") + key;
        auto k = it->find(key);
        if (k == it->end()) {
            platform::Log::error(file + ": " + where + " is missing; the built-in figures are used");
            continue;
        }
        try {
            if (!k->is_object()) throw Bad{where + " is not an object"};
            // Works on a copy that is stored only when every figure has passed. A robot entry with
            // radius 300 and snap 0 throws on snap, so the radius stays at the built-in 200 as
            // well.
            EnemyPlacement p = out.of(kind);
            p.radius = positive(*k, "radius", p.radius, where, false);
            p.snap = positive(*k, "snap", p.snap, where, false);
            p.clearance = positive(*k, "clearance", p.clearance, where, true);
            p.raise = positive(*k, "raise", p.raise, where, true);
            p.coolDown = positive(*k, "coolDown", p.coolDown, where, true);
            if (auto tags = k->find("rejectedTags"); tags != k->end()) {
                if (!tags->is_array()) throw Bad{where + ".rejectedTags is not a list of tags"};
                // The list replaces the built-in tags instead of adding to them, so an empty list
                // rejects no tag.
                p.rejectedTags.clear();
                for (const auto& t : *tags) {
                    if (!t.is_string()) throw Bad{where + ".rejectedTags holds something that is not a tag"};
                    p.rejectedTags.push_back(t.get<std::string>());
                }
            }
            out.placement[static_cast<size_t>(kind)] = p;
        } catch (const Bad& bad) {
            platform::Log::error(file + ": " + bad.what + "; the built-in figures are used");
        }
    }
}

}  // namespace

EnemyLimits::Placements EnemyLimits::builtInPlacement() {
    const std::vector<std::string> all{"Enemy", "Buildings", "Player"};
    Placements p;
    // The figures run in the order radius, snap, clearance, raise, coolDown. Croc is thus 175, 50,
    // 10, 5 and 2 s, and its tags leave out "Enemy", so other enemies nearby do not rule out a
    // point.
    auto set = [&](EnemyKind k, float r, float s, float q, float raise, float cd, std::vector<std::string> tags) {
        p[static_cast<size_t>(k)] = EnemyPlacement{r, s, q, raise, cd, std::move(tags)};
    };
    set(EnemyKind::Robot, 200, 50, 20, 0, 2.5f, all);
    set(EnemyKind::ZombieRobot, 100, 20, 20, 0, 2.5f, all);
    set(EnemyKind::Croc, 175, 50, 10, 5, 2.0f, {"Buildings", "Player"});
    set(EnemyKind::Tank, 200, 60, 20, 5, 2.0f, all);
    set(EnemyKind::Heli, 250, 30, 20, 0, 2.0f, all);
    set(EnemyKind::Car, 250, 20, 20, 10, 0.0f, all);
    set(EnemyKind::Created, 200, 200, 25, 0, 0.0f, {"Enemy", "Vehicle"});
    return p;
}

std::optional<EnemyLimits> EnemyLimits::parse(const std::string& text, const std::string& fileName) {
    // The false turns exceptions off; broken text comes back as a discarded value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        platform::Log::error(fileName + ": not a JSON object; no enemies are placed");
        return std::nullopt;
    }
    EnemyLimits out;
    readTable(root, "career", out.career, true, fileName);
    readTable(root, "zombie", out.zombie, true, fileName);
    // Titan mode is the career table with some rows replaced.
    out.titan = out.career;
    // A given row replaces the whole career row: one that names only maxTank leaves the other
    // limits absent and does not inherit them.
    readTable(root, "titan", out.titan, false, fileName);
    readPlacement(root, out, fileName);
    try {
        // A throw comes before the assignment, so the default delay survives a bad value.
        out.carDelay = positive(root, "carDelay", out.carDelay, "carDelay", true);
    } catch (const Bad& bad) {
        platform::Log::error(fileName + ": " + bad.what + "; 1.5 s is used");
    }
    return out;
}

std::optional<EnemyLimits> EnemyLimits::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        platform::Log::error(file.string() + ": cannot be read; no enemies are placed");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.filename().string());
}

const EnemyLimits& EnemyLimits::game() {
    // The static is set up on the first call, so later changes to the file are not seen while the
    // program runs.
    static const EnemyLimits limits = [] {
        const auto path = platform::assetPath("enemy_director.json");
        std::optional<EnemyLimits> read;
        if (path.empty()) platform::Log::error("enemy_director.json: not found in the assets; no enemies are placed");
        else read = load(path);
        if (read) return *read;
        EnemyLimits none;
        none.career.fill(emptyRow());
        none.zombie.fill(emptyRow());
        none.titan = none.career;
        return none;
    }();
    return limits;
}
