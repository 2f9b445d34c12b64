#pragma once

#include <string>

#include "platform/platform.h"

// The six robot guns as one set of looks: the robot gun shop's turntable and
// the robot in a level build a gun from the same parts, so the gun a player
// bought is the gun the robot holds.
namespace content {

inline constexpr int kRobotGuns = 6;

struct RobotGunLook {
    platform::Object* root = nullptr;
    platform::Object* barrels = nullptr;  // "Barrels": their holder, which a minigun spins about its Y
    platform::Object* muzzle = nullptr;   // "Muzzle": an empty just past the barrels' end
};

// Gun `gun` (0..5, wrapped) as a child `name` of `parent`, pointing along +Z,
// its body centred on the origin, at the size the shop shows it.
// Gun 5 is the minigun.
RobotGunLook buildRobotGunLook(platform::Scene& scene, platform::Object& parent, int gun, const std::string& name);

}  // namespace content
