/*
 * Reads the enemy director's JSON into limit tables and placement figures, always on top of a
 * complete set of fallback values, so one bad entry costs no more than itself. fromFile drives the
 * work: it starts from a copy of the fallback, fills career and zombie, derives titan from career,
 * then reads placement and the car delay. The built-in tables go through the same path over rows
 * that place nothing, and they in turn are the fallback for parse, load and game.
 */
#include "combat/director/enemy_limits.h"

#include "platform/assets.h"
#include "platform/built_in_files.h"
#include "platform/data_file.h"

using platform::DataField;
using platform::DataFile;

namespace {

// A row that places nothing: what a level falls back to when even the
// built-in tables lack its row.
EnemyLimitRow emptyRow() {
    // The zeros are written out because an absent limit means something else: it leaves the
    // director's own value standing, which could still place enemies.
    EnemyLimitRow r;
    r.maxEnemies = r.maxCars = r.maxCrocs = r.maxheli = r.maxTank = 0;
    return r;
}

using Table = std::array<EnemyLimitRow, EnemyLimits::kRows>;

// A limit is compared with the enemies placed in a level; point levels allow
// 100, so a thousand is already far past any level the game could hold.
constexpr int kMaxLimit = 1000;
// Row 30, which rowOf also gives for negative indexes and those past the table.
constexpr int kLastRow = EnemyLimits::kRows - 1;

// "7", "19-29" or "30+" (the last row), every number a row of the tables.
std::optional<std::pair<int, int>> rowsOf(const DataField& entry) {
    // Returns an inclusive pair, or nothing once the reason has been logged. "7" gives 7 to 7,
    // "19-29" gives 19 to 29 and "30+" gives 30 to 30.
    const DataField f = entry["rows"];
    std::string s;
    if (!f.present()) {
        entry.bad("has no \"rows\"; the entry is left out");
        return std::nullopt;
    }
    if (!f.read(s)) return std::nullopt;
    const auto row = [](std::string_view t) { return platform::parseWhole(t, 0, kLastRow); };
    std::optional<std::int64_t> from, to;
    if (s.back() == '+') {
        from = row(std::string_view(s).substr(0, s.size() - 1));
        to = kLastRow;
        // A readable row other than the last gets its own message, as with "12+". If the number
        // itself cannot be read, from is empty and the general check below reports it.
        if (from && *from != kLastRow) {
            f.bad("\"" + s + "\": only the last row ends in +; the entry is left out");
            return std::nullopt;
        }
    } else if (const auto dash = s.find('-'); dash != std::string::npos && dash > 0) {
        from = row(std::string_view(s).substr(0, dash));
        to = row(std::string_view(s).substr(dash + 1));
    } else {
        from = to = row(s);
    }
    // Also catches reversed ranges: "29-19" has from 29 above to 19 and is refused.
    if (!from || !to || *from > *to) {
        f.bad("\"" + s + "\" is not a row or a range of rows in 0-" + std::to_string(kLastRow) + "; the entry is left out");
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*from), static_cast<int>(*to)};
}

// One entry's figures as the file gives them: a figure left out stays
// unwritten (the director keeps what content set), a refused one takes the
// built-in row's.
struct RowPatch {
    // Holds just the accepted figures; an absent limit here is either left out or refused, and the
    // arrays below tell the two apart.
    EnemyLimitRow given;
    // Indexed in the order of kLimits, as refusedFlag is in the order of kFlags.
    std::array<bool, 5> refusedLimit{};
    std::array<bool, 3> refusedFlag{};
};

// The order must match limitsOf, because names and fields are paired by index; a swap would store
// one limit under another's name.
constexpr std::array<const char*, 5> kLimits{"maxEnemies", "maxCars", "maxCrocs", "maxheli", "maxTank"};
// Paired by index with flagsOf in the same way.
constexpr std::array<const char*, 3> kFlags{"tank", "heli", "robo"};

// The pointers lead into the row passed in, so they are valid only while that row lives and stays
// in place.
std::array<std::optional<int>*, 5> limitsOf(EnemyLimitRow& r) {
    return {&r.maxEnemies, &r.maxCars, &r.maxCrocs, &r.maxheli, &r.maxTank};
}
std::array<bool*, 3> flagsOf(EnemyLimitRow& r) { return {&r.tank, &r.heli, &r.robo}; }

// Reads an entry once, however many rows it covers, so a bad figure in a range is reported once
// and not per row. Refusals are only marked here; applied fills them in row by row.
RowPatch patchOf(const DataField& entry, const EnemyLimitRow& shown) {
    RowPatch p;
    const auto limits = limitsOf(p.given);
    // A copy, because limitsOf and flagsOf hand out pointers that can be written through.
    EnemyLimitRow builtIn = shown;
    const auto builtInLimits = limitsOf(builtIn);
    for (std::size_t i = 0; i < kLimits.size(); ++i) {
        const DataField f = entry[kLimits[i]];
        if (!f.present()) continue;
        // The line names the first row's built-in figure; a range keeps each
        // of its rows' own.
        int v = builtInLimits[i]->value_or(0);
        // For example, a maxCars of 2000 is above the limit of 1000, so refusedLimit[1] is set and
        // the given value stays absent.
        if (f.read(v, 0, kMaxLimit)) *limits[i] = v;
        else p.refusedLimit[i] = true;
    }
    const auto flags = flagsOf(p.given);
    const auto builtInFlags = flagsOf(builtIn);
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        bool v = *builtInFlags[i];
        // A failed read has two causes: a missing flag stays false, while one that is present but
        // unreadable is marked as refused.
        if (entry[kFlags[i]].readIf(v)) *flags[i] = v;
        else if (entry[kFlags[i]].present()) p.refusedFlag[i] = true;
    }
    return p;
}

// Builds one row from the patch. If an entry for rows 19-29 has its maxCars refused, row 19 takes
// built-in row 19's figure and row 20 takes row 20's.
EnemyLimitRow applied(const RowPatch& p, EnemyLimitRow builtIn) {
    EnemyLimitRow r = p.given;
    const auto limits = limitsOf(r);
    const auto builtInLimits = limitsOf(builtIn);
    for (std::size_t i = 0; i < kLimits.size(); ++i) {
        // Copies the optional itself, so a limit that is absent in the built-in row stays absent.
        if (p.refusedLimit[i]) *limits[i] = *builtInLimits[i];
    }
    const auto flags = flagsOf(r);
    const auto builtInFlags = flagsOf(builtIn);
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        if (p.refusedFlag[i]) *flags[i] = *builtInFlags[i];
    }
    return r;
}

// Fills `table` from the rows in the file's list `name`, over `builtIn`.
// `complete`: every row must be given once (career, zombie), and a row the
// file lacks keeps the built-in one; otherwise the rows replace those
// already in `table`.
void readTable(const DataField& root, const char* name, Table& table, const Table& builtIn, bool complete) {
    const DataField list = root[name];
    if (!list.isList()) {
        list.bad(list.present() ? "is not a list of rows; keeping the built-in rows" : "is missing; keeping the built-in rows");
        // Replaces the whole table, so a titan list that is missing gives the built-in titan rows
        // and not the career rows copied in beforehand.
        table = builtIn;
        return;
    }
    // Tracks which rows this list has filled, both to refuse duplicates and to find gaps at the
    // end.
    std::array<bool, EnemyLimits::kRows> given{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataField entry = list[i];
        if (!entry.isObject()) {
            entry.bad("is not an object; the entry is left out");
            continue;
        }
        const auto rows = rowsOf(entry);
        if (!rows) continue;
        const auto [from, to] = *rows;
        bool twice = false;
        // The whole range is checked before anything is written, so an overlap never leaves an
        // entry half applied. After "19-29", an entry for "25-30" is dropped entirely, and row 30
        // remains ungiven.
        for (int r = from; r <= to && !twice; ++r) {
            if (given[static_cast<size_t>(r)]) {
                entry.bad("gives row " + std::to_string(r) + " twice; the entry is left out");
                twice = true;
            }
        }
        if (twice) continue;
        // The first row supplies the figures shown in messages; the values used for refusals come
        // from each row's own built-in data below.
        const RowPatch patch = patchOf(entry, builtIn[static_cast<size_t>(from)]);
        for (int r = from; r <= to; ++r) {
            given[static_cast<size_t>(r)] = true;
            // The row is replaced as a whole, not merged: a limit the entry leaves out becomes
            // absent, even if the table held a value there before.
            table[static_cast<size_t>(r)] = applied(patch, builtIn[static_cast<size_t>(r)]);
        }
    }
    // For titan, rows that were not listed keep what the caller put in the table.
    if (!complete) return;
    for (int r = 0; r < EnemyLimits::kRows; ++r) {
        if (given[static_cast<size_t>(r)]) continue;
        list.bad("has no row " + std::to_string(r) + "; keeping the built-in row");
        table[static_cast<size_t>(r)] = builtIn[static_cast<size_t>(r)];
    }
}

// How far the director looks, snaps and keeps clear, in metres, and how long
// a kind cools down, in seconds.
constexpr float kMaxReach = 1000.0f, kMaxClearance = 200.0f, kMaxRaise = 100.0f, kMaxWait = 60.0f;

// The figures in out already hold the fallback, so whatever is missing or refused simply stays as
// it is. The kinds are read independently, and a broken one does not stop the rest.
void readPlacement(const DataField& root, EnemyLimits& out) {
    static constexpr std::pair<const char*, EnemyKind> kKinds[] = {
        {"robot", EnemyKind::Robot}, {"zombieRobot", EnemyKind::ZombieRobot}, {"croc", EnemyKind::Croc},
        {"tank", EnemyKind::Tank},   {"heli", EnemyKind::Heli},               {"car", EnemyKind::Car},
        {"created", EnemyKind::Created}};
    const DataField placement = root["placement"];
    if (!placement.isObject()) {
        placement.bad(placement.present() ? "is not an object; keeping the built-in placement figures"
                                          : "is missing; keeping the built-in placement figures");
        return;
    }
    for (const auto& [key, kind] : kKinds) {
        const DataField k = placement[key];
        if (!k.isObject()) {
            k.bad(k.present() ? "is not an object; keeping the built-in figures" : "is missing; keeping the built-in figures");
            continue;
        }
        EnemyPlacement& p = out.placement[static_cast<size_t>(kind)];
        k["radius"].readIf(p.radius, 1.0f, kMaxReach);
        k["snap"].readIf(p.snap, 0.5f, kMaxReach);
        k["clearance"].readIf(p.clearance, 0.0f, kMaxClearance);
        k["raise"].readIf(p.raise, 0.0f, kMaxRaise);
        k["coolDown"].readIf(p.coolDown, 0.0f, kMaxWait);
        // The tags come last in the loop body, so skipping to the next kind from here loses none
        // of the numeric figures.
        const DataField tags = k["rejectedTags"].keeping("the built-in tags");
        if (!tags.present()) continue;
        if (!tags.isList()) {
            tags.bad("is not a list of tags");
            continue;
        }
        // Read into a separate list and moved over only if each tag was readable; one bad tag
        // therefore keeps the previous list whole. An empty list is accepted and means no tag is
        // rejected.
        std::vector<std::string> read(tags.size());
        bool ok = true;
        for (std::size_t i = 0; i < tags.size() && ok; ++i) ok = tags[i].read(read[i]);
        if (ok) p.rejectedTags = std::move(read);
    }
}

// Returns a full set of limits in each case; an unusable file gives back an unchanged copy of the
// fallback.
EnemyLimits fromFile(const DataFile& file, const EnemyLimits& builtIn) {
    EnemyLimits out = builtIn;
    if (!file.usable()) return out;
    const DataField root = file.root();
    readTable(root, "career", out.career, builtIn.career, true);
    readTable(root, "zombie", out.zombie, builtIn.zombie, true);
    // Titan mode is the career table with some rows replaced.
    out.titan = out.career;
    // Must follow the career read, since rows not listed for titan take the career rows as this
    // file has just set them.
    readTable(root, "titan", out.titan, builtIn.titan, false);
    readPlacement(root, out);
    root["carDelay"].readIf(out.carDelay, 0.0f, kMaxWait);
    return out;
}

}  // namespace

EnemyLimits::Placements EnemyLimits::builtInPlacement() {
    const std::vector<std::string> all{"Enemy", "Buildings", "Player"};
    Placements p;
    // The numbers are radius, snap, clearance, raise and cool-down. They initialise EnemyPlacement
    // by position, so reordering its fields would silently shift them.
    auto set = [&](EnemyKind k, float r, float s, float q, float raise, float cd, std::vector<std::string> tags) {
        p[static_cast<size_t>(k)] = EnemyPlacement{r, s, q, raise, cd, std::move(tags)};
    };
    set(EnemyKind::Robot, 200, 50, 20, 0, 2.5f, all);
    set(EnemyKind::ZombieRobot, 60, 20, 8, 0, 2.5f, all);
    set(EnemyKind::Croc, 175, 50, 10, 5, 2.0f, {"Buildings", "Player"});
    set(EnemyKind::Tank, 200, 60, 20, 5, 2.0f, all);
    set(EnemyKind::Heli, 250, 30, 20, 0, 2.0f, all);
    set(EnemyKind::Car, 250, 20, 20, 10, 0.0f, all);
    set(EnemyKind::Created, 200, 200, 25, 0, 0.0f, {"Enemy", "Vehicle"});
    return p;
}

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid.
const EnemyLimits& EnemyLimits::builtIn() {
    static const EnemyLimits tables = [] {
        EnemyLimits none;
        none.career.fill(emptyRow());
        none.zombie.fill(emptyRow());
        none.titan = none.career;
        // Calls fromFile directly with the empty rows. Going through parse would call builtIn
        // again while its static is still being initialised.
        return fromFile(DataFile::parse(platform::builtInCopy("enemy_director.json"), "the built-in enemy_director.json"),
                        none);
    }();
    return tables;
}

std::optional<EnemyLimits> EnemyLimits::parse(const std::string& text, const std::string& fileName) {
    // The optional returned here always holds a value, so a caller cannot tell from it whether the
    // text was usable.
    return fromFile(DataFile::parse(text, fileName), builtIn());
}

std::optional<EnemyLimits> EnemyLimits::load(const std::filesystem::path& file) {
    // Messages name just the file, without its folder. As with parse, the result always holds a
    // value.
    return fromFile(DataFile::open(file, file.filename().string()), builtIn());
}

const EnemyLimits& EnemyLimits::game() {
    // Read on first use; edits to the file after that are not seen until the process starts again.
    static const EnemyLimits limits = [] {
        const auto path = platform::assetPath("enemy_director.json");
        return fromFile(DataFile::open(path, "enemy_director.json"), builtIn());
    }();
    return limits;
}
