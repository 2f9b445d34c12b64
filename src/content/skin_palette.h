#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

class GameManager;
namespace platform {
class Object;
}

// The colours of every named material set of the robots and cars, so the
// selection screens' turntables and the gameplay scene paint a skin alike.
// A set's slots follow the part order of the models they paint: a robot set
// is body, head, visor, arms, legs; a car set body, cabin, glass, wheels;
// wing, airliner-wing and gun sets one slot per part.
namespace content {

// The set named `name` (e.g. "RobotTwoSkin3", "CarOneWingsSkin2"); empty for a name no set has.
const std::vector<glm::vec4>& skinSet(std::string_view name);
// Every named set onto the level manager's fields.
void fillSkinSets(GameManager& manager);

// The cars' cabins and windshields are tinted glass, so the driver at the
// wheel shows through: every car set's cabin and glass slots have this opacity.
inline constexpr float kCabinGlass = 0.38f;
// Turns the cabin and windshield of a car model built from primitives to that glass.
void glassCabin(platform::Object& carModel);

}  // namespace content
