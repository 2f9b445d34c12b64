#pragma once

#include <filesystem>
#include <optional>

// The tuning of the three flyers, read once from assets/flight.json. Every
// entry has a built-in value and a range; a bad entry is one line naming
// the file and the entry, and keeps the built-in value.
struct FlightTuning {
    struct Heli {
        float MaxHeight = 95.0f;        // world height of the soft ceiling, over the tallest roofs
        float MaxSpeed = 28.0f;
        float moveSpeed = 1500.0f;
        float MaxAngle = 30.0f;
        float MaxEngineForce = 20000.0f;
        float Acceleration = 1.0f;
        float RotationSpeed = 1.3f;     // radians a second of yaw at a full stick
        float TiltSpeed = 2.0f;
        float bodyTiltSpeed = 45.0f;
        float bodyTiltBackSpeed = 2.5f;
        float rayDistanceUp = 3.0f;
        float rayDistanceDown = 1.3f;
        float StabilizationForce = 3.0f;
        float bladeRoationSpeed = 2400.0f;
        float drag = 1.5f;              // of the body, so a let-go helicopter glides to a stop
    } heli;
    struct Plane {
        float missileRate = 2.0f;
        float rotationSpeedH = 1.0f;
        float rotationSpeedV = 1.0f;
        float moveSpeed = 500.0f;
        float tiltBackSpeed = 5.0f;
        float tiltSpeedMesh = 5.0f;
        float tiltBackSpeedMesh = 5.0f;
        float missileSpeedAdjustment = 1.0f;
        float lockRange = 150.0f;       // metres
        float lockAngle = 20.0f;        // degrees either side of the nose
        float drag = 0.25f;             // of the body while it flies
    } plane;
    struct Dragon {
        float forwardSpeed = 16.0f;
        float climbSpeed = 7.0f;
        float yawSpeed = 80.0f;
        float ceiling = 95.0f;
        float walkSpeed = 5.0f;
        float walkTurnSpeed = 90.0f;
        float footStepSeconds = 4.0f;   // how long a footprint stays
    } dragon;

    static const FlightTuning& get();
    static FlightTuning load(const std::filesystem::path& file);
    // Tests read their own file; nothing resets the shipped one mid-run.
    static void reload(const std::optional<std::filesystem::path>& file);
};
