/*
 * Fills a FlightTuning from a data file, section by section, over values that start as the
 * built-in ones. The first get() loads the chosen file, or the shipped one if none was chosen, and
 * keeps the result for later calls. reload() changes the choice and drops the kept result, so the
 * reading happens at the next get().
 */
#include "vehicles/flight_tuning.h"

#include <memory>

#include "platform/assets.h"
#include "platform/data_file.h"

namespace {

using platform::DataField;
using platform::DataFile;

// Ties a key in the file to the float it fills and the range accepted for it. The pointer leads
// into the FlightTuning that load() is building, so an entry must not outlive that call.
struct Entry {
    const char* key;
    float* value;
    float lo, hi;
};

// Hands each entry's target and limits to readIf, so a new figure needs just one more row in the
// caller's list.
void readSection(const DataField& root, const char* key, std::initializer_list<Entry> entries) {
    // A section or an entry left out keeps its built-in figures quietly;
    // one that is there and wrong says so.
    const DataField section = root[key];
    if (!section.present()) return;
    if (!section.isObject()) {
        section.bad("is not an object; keeping the built-in figures");
        return;
    }
    for (const Entry& e : entries) section[e.key].readIf(*e.value, e.lo, e.hi);
}

// Empty until the first get() and again after reload(). Keeping the static inside a function means
// it is constructed on first use, whatever order other globals start in.
std::unique_ptr<FlightTuning>& current() {
    static std::unique_ptr<FlightTuning> tuning;
    return tuning;
}

// No value stands for the shipped file.
std::optional<std::filesystem::path>& chosenFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

FlightTuning FlightTuning::load(const std::filesystem::path& file) {
    FlightTuning t;
    const DataFile data = DataFile::open(file, file.filename().string());
    // A file that can't be used yields the complete built-in tuning, so callers need no failure
    // path.
    if (!data.usable()) return t;
    const DataField root = data.root();
    // h refers into t, so the entries below write straight into the value being returned; a copy
    // here would lose what was read.
    Heli& h = t.heli;
    // An engine of 0 would leave the helicopter nothing to lift with, and its
    // ratios nothing to divide by; the ranges keep every figure a body can take.
    readSection(root, "helicopter",
                {{"MaxHeight", &h.MaxHeight, 5.0f, 1000.0f},
                 {"MaxSpeed", &h.MaxSpeed, 1.0f, 200.0f},
                 {"moveSpeed", &h.moveSpeed, 0.0f, 10000.0f},
                 {"MaxAngle", &h.MaxAngle, 1.0f, 89.0f},
                 {"MaxEngineForce", &h.MaxEngineForce, 1.0f, 1.0e7f},
                 {"Acceleration", &h.Acceleration, 0.0f, 100.0f},
                 {"RotationSpeed", &h.RotationSpeed, 0.0f, 20.0f},
                 {"TiltSpeed", &h.TiltSpeed, 0.0f, 100.0f},
                 {"bodyTiltSpeed", &h.bodyTiltSpeed, 0.0f, 720.0f},
                 {"bodyTiltBackSpeed", &h.bodyTiltBackSpeed, 0.0f, 100.0f},
                 {"rayDistanceUp", &h.rayDistanceUp, 0.0f, 100.0f},
                 {"rayDistanceDown", &h.rayDistanceDown, 0.1f, 100.0f},
                 {"StabilizationForce", &h.StabilizationForce, 0.0f, 100.0f},
                 {"bladeRoationSpeed", &h.bladeRoationSpeed, 0.0f, 20000.0f},
                 {"drag", &h.drag, 0.0f, 10.0f}});
    Plane& p = t.plane;
    readSection(root, "plane",
                {{"missileRate", &p.missileRate, 0.05f, 60.0f},
                 {"rotationSpeedH", &p.rotationSpeedH, 0.0f, 20.0f},
                 {"rotationSpeedV", &p.rotationSpeedV, 0.0f, 20.0f},
                 {"moveSpeed", &p.moveSpeed, 0.0f, 10000.0f},
                 {"tiltBackSpeed", &p.tiltBackSpeed, 0.0f, 100.0f},
                 {"tiltSpeedMesh", &p.tiltSpeedMesh, 0.0f, 90.0f},
                 {"tiltBackSpeedMesh", &p.tiltBackSpeedMesh, 0.0f, 100.0f},
                 {"missileSpeedAdjustment", &p.missileSpeedAdjustment, 0.0f, 100.0f},
                 {"lockRange", &p.lockRange, 0.0f, 5000.0f},
                 {"lockAngle", &p.lockAngle, 0.0f, 90.0f},
                 {"drag", &p.drag, 0.0f, 10.0f}});
    Dragon& d = t.dragon;
    // The 0.1 floor on footStepSeconds equals the shortest life that DragonFlyController::footStep
    // gives a print.
    readSection(root, "dragon",
                {{"forwardSpeed", &d.forwardSpeed, 0.0f, 200.0f},
                 {"climbSpeed", &d.climbSpeed, 0.0f, 100.0f},
                 {"yawSpeed", &d.yawSpeed, 0.0f, 720.0f},
                 {"ceiling", &d.ceiling, 5.0f, 1000.0f},
                 {"walkSpeed", &d.walkSpeed, 0.0f, 100.0f},
                 {"walkTurnSpeed", &d.walkTurnSpeed, 0.0f, 720.0f},
                 {"footStepSeconds", &d.footStepSeconds, 0.1f, 600.0f}});
    return t;
}

// The reference stays good until the next reload(), which destroys the object behind it. Copy the
// figures if they must last longer. The check and the load take no lock, so calls from several
// threads would need one around them.
const FlightTuning& FlightTuning::get() {
    auto& t = current();
    if (!t) t = std::make_unique<FlightTuning>(load(chosenFile().value_or(platform::assetPath("flight.json"))));
    return *t;
}

// Passing no value goes back to the shipped file. Figures that were already copied out of an
// earlier get() do not change.
void FlightTuning::reload(const std::optional<std::filesystem::path>& file) {
    chosenFile() = file;
    current().reset();
}
