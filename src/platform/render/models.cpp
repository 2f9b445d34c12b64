/*
 * Builds simple vehicles and a robot out of primitive shapes. Each model is a table of parts, and
 * build() turns every row into a child object with a MeshRenderer, so moving the root moves the
 * whole model. spawnModel() creates a named root and hands it to buildModel(), which picks the
 * table; buildModel() can also dress an object that already exists.
 */
#include "platform/render/models.h"

#include "platform/scene.h"

namespace platform {

namespace {

// One row of a model table. Position, scale and euler angles (in degrees) are relative to the
// model's root.
struct Part {
    const char* name;
    PrimitiveShape shape;
    glm::vec3 position;
    glm::vec3 scale;
    glm::vec3 euler;
    float shade;  // multiplies the model colour; 0 picks the dark trim colour
};

// The root's origin lies at the feet: a capsule is 2 tall, so a leg scaled by 0.4 is 0.8 high and,
// centred at 0.4, reaches down to 0.
const Part kRobot[] = {
    {"Body", PrimitiveShape::Box, {0, 1.2f, 0}, {0.9f, 0.9f, 0.55f}, {0, 0, 0}, 1.0f},
    {"Head", PrimitiveShape::Box, {0, 1.9f, 0}, {0.5f, 0.4f, 0.45f}, {0, 0, 0}, 0.9f},
    {"Visor", PrimitiveShape::Box, {0, 1.93f, 0.22f}, {0.4f, 0.12f, 0.05f}, {0, 0, 0}, 0.0f},
    {"LeftArm", PrimitiveShape::Capsule, {-0.65f, 1.2f, 0}, {0.25f, 0.4f, 0.25f}, {0, 0, 0}, 0.8f},
    {"RightArm", PrimitiveShape::Capsule, {0.65f, 1.2f, 0}, {0.25f, 0.4f, 0.25f}, {0, 0, 0}, 0.8f},
    {"LeftLeg", PrimitiveShape::Capsule, {-0.25f, 0.4f, 0}, {0.3f, 0.4f, 0.3f}, {0, 0, 0}, 0.7f},
    {"RightLeg", PrimitiveShape::Capsule, {0.25f, 0.4f, 0}, {0.3f, 0.4f, 0.3f}, {0, 0, 0}, 0.7f},
};
// Turning a wheel 90 degrees about Z lays its axle along X. It is 0.5 across and centred at 0.25,
// so it touches the ground at 0.
const Part kCar[] = {
    {"Body", PrimitiveShape::Box, {0, 0.45f, 0}, {1.0f, 0.4f, 2.0f}, {0, 0, 0}, 1.0f},
    {"Cabin", PrimitiveShape::Box, {0, 0.85f, -0.1f}, {0.85f, 0.4f, 1.0f}, {0, 0, 0}, 0.9f},
    {"Windshield", PrimitiveShape::Box, {0, 0.85f, 0.41f}, {0.8f, 0.32f, 0.03f}, {0, 0, 0}, 0.0f},
    {"WheelFL", PrimitiveShape::Cylinder, {-0.55f, 0.25f, 0.65f}, {0.5f, 0.1f, 0.5f}, {0, 0, 90}, 0.0f},
    {"WheelFR", PrimitiveShape::Cylinder, {0.55f, 0.25f, 0.65f}, {0.5f, 0.1f, 0.5f}, {0, 0, 90}, 0.0f},
    {"WheelBL", PrimitiveShape::Cylinder, {-0.55f, 0.25f, -0.65f}, {0.5f, 0.1f, 0.5f}, {0, 0, 90}, 0.0f},
    {"WheelBR", PrimitiveShape::Cylinder, {0.55f, 0.25f, -0.65f}, {0.5f, 0.1f, 0.5f}, {0, 0, 90}, 0.0f},
};
// The barrel is turned about X to point along Z. Its length is 2 * 0.5 = 1, running from 0.3 to
// 1.3.
const Part kTank[] = {
    {"Hull", PrimitiveShape::Box, {0, 0.45f, 0}, {1.3f, 0.5f, 2.0f}, {0, 0, 0}, 1.0f},
    {"TrackL", PrimitiveShape::Box, {-0.75f, 0.3f, 0}, {0.3f, 0.5f, 2.1f}, {0, 0, 0}, 0.0f},
    {"TrackR", PrimitiveShape::Box, {0.75f, 0.3f, 0}, {0.3f, 0.5f, 2.1f}, {0, 0, 0}, 0.0f},
    {"Turret", PrimitiveShape::Cylinder, {0, 0.85f, -0.1f}, {0.9f, 0.15f, 0.9f}, {0, 0, 0}, 0.85f},
    {"Barrel", PrimitiveShape::Cylinder, {0, 0.9f, 0.8f}, {0.15f, 0.5f, 0.15f}, {90, 0, 0}, 0.7f},
};
// Body and tail are both laid along Z and meet at -0.7: the body reaches 0.7 either way, and the
// tail is 1.2 long around -1.3.
const Part kHelicopter[] = {
    {"Body", PrimitiveShape::Capsule, {0, 1.0f, 0}, {0.9f, 0.7f, 0.9f}, {90, 0, 0}, 1.0f},
    {"Tail", PrimitiveShape::Cylinder, {0, 1.1f, -1.3f}, {0.2f, 0.6f, 0.2f}, {90, 0, 0}, 0.9f},
    {"Rotor", PrimitiveShape::Box, {0, 1.75f, 0}, {3.0f, 0.04f, 0.2f}, {0, 0, 0}, 0.0f},
    {"TailRotor", PrimitiveShape::Box, {0.15f, 1.1f, -1.9f}, {0.04f, 0.7f, 0.12f}, {0, 0, 0}, 0.0f},
    {"SkidL", PrimitiveShape::Box, {-0.4f, 0.3f, 0}, {0.08f, 0.08f, 1.4f}, {0, 0, 0}, 0.0f},
    {"SkidR", PrimitiveShape::Box, {0.4f, 0.3f, 0}, {0.08f, 0.08f, 1.4f}, {0, 0, 0}, 0.0f},
};

// Taking the array by reference lets N follow the table, so a new row needs no count changed
// elsewhere.
template <size_t N>
int build(Object& root, const Part (&parts)[N], const glm::vec4& color) {
    for (const Part& p : parts) {
        Object& o = root.scene().createObject(p.name, &root);
        o.transform().setLocalPosition(p.position);
        o.transform().setLocalEulerAngles(p.euler);
        o.transform().setLocalScale(p.scale);
        auto& mr = o.addComponent<MeshRenderer>();
        mr.shape = p.shape;
        // Shade scales only the colour and keeps alpha: red at 0.9 becomes (0.9, 0, 0). The trim
        // ignores the model colour and stays opaque.
        mr.material.color = p.shade > 0.0f ? glm::vec4(glm::vec3(color) * p.shade, color.a) : glm::vec4(0.15f, 0.15f, 0.17f, 1.0f);
    }
    return static_cast<int>(N);
}

}  // namespace

// The order must match the Model enum, because spawnModel() uses the enum's value as an index
// here.
const std::vector<std::string_view>& modelNames() {
    static const std::vector<std::string_view> names{"Robot", "Car", "Tank", "Helicopter"};
    return names;
}

// Adds parts without removing any, so a second call on the same root gives it a second set.
// Returns the number of parts added, or 0 for a value outside the enum's names.
int buildModel(Object& root, Model model, const glm::vec4& color) {
    switch (model) {
        case Model::Robot: return build(root, kRobot, color);
        case Model::Car: return build(root, kCar, color);
        case Model::Tank: return build(root, kTank, color);
        case Model::Helicopter: return build(root, kHelicopter, color);
    }
    return 0;
}

Object& spawnModel(Scene& scene, Model model, const glm::vec4& color, Object* parent) {
    Object& root = scene.createObject(std::string(modelNames()[static_cast<size_t>(model)]), parent);
    buildModel(root, model, color);
    return root;
}

}  // namespace platform
