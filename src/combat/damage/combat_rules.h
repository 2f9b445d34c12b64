#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/value.h"

namespace platform {
class Object;
class Component;
}  // namespace platform

// The rules several combat behaviours share: which level number scales the
// damage the player takes, the enemies that keep their own health, and calls
// into behaviours the game reaches only by name (the civilians, the traffic
// spawner, the derby's cars).
namespace combat {

// The game mode being played: the level manager's when there is one, else
// the stored "mode_is".
int currentMode();
// The 0-based level number of the mode being played (career, truck or point
// levels); none in multiplayer, whose races have no damage scale.
std::optional<int> modeLevel();
// What a hit of the given base costs the player at the level being played:
// 3 × (L div 4) + base; `race` in multiplayer.
float playerLoss(int base, float race);

// Lowers the health of the first enabled `EnemyHealth` of `o`; false when
// it has none.
bool reduceEnemyHealth(platform::Object& o, float damage);

// The first enabled component of `o` with that operation, or nullptr.
platform::Component* receiverOf(platform::Object& o, std::string_view op);
// Calls it there; false when the object has no such receiver.
bool callOn(platform::Object& o, std::string_view op, std::span<const platform::Value> args = {});
bool callOn(platform::Object& o, std::string_view op, const platform::Value& arg);
// Hands `amount` to the player's health on the level manager.
void hurtPlayer(float amount);

}  // namespace combat
