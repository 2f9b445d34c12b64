/*
 * Turns a few base colours per skin into full lists with one colour per model part, and keeps them
 * in one table under their names. Small helpers expand the colours, the table is built on first
 * use, and after that it is only read. Lookups hand out references into it, while filling the
 * level manager copies the sets into its fields. Making a cabin see-through is separate: it
 * changes the material of a live model and shares just the opacity constant with the car sets.
 */
#include "content/skin_palette.h"

#include <string>
#include <utility>

#include "level/game_manager.h"
#include "platform/render/components.h"

namespace content {

namespace {

using Set = std::vector<glm::vec4>;

constexpr glm::vec4 kTrim{0.15f, 0.15f, 0.17f, 1.0f};
constexpr glm::vec4 kGlass{0.12f, 0.2f, 0.28f, 1.0f};
constexpr glm::vec4 kVisorGlow{0.3f, 0.95f, 1.0f, 1.0f};

// Darkens for factors below 1 and leaves alpha alone, so shading does not change how opaque a part
// is. Nothing is clamped, so a factor above 1 could push a channel past 1.
glm::vec4 shade(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Body, head, visor, two arms, two legs.
Set robot(const glm::vec4& main, const glm::vec4& second, const glm::vec4& visor = kVisorGlow) {
    return {main, shade(main, 0.9f), visor, second, second, shade(second, 0.75f), shade(second, 0.75f)};
}
// Body, cabin, windshield, four wheels.
Set car(const glm::vec4& main, const glm::vec4& second) {
    // Cabin and windshield take their alpha from kCabinGlass; whatever alpha the second colour or
    // kGlass carries is dropped.
    return {main, {second.r, second.g, second.b, kCabinGlass}, {kGlass.r, kGlass.g, kGlass.b, kCabinGlass}, kTrim, kTrim,
            kTrim, kTrim};
}
// Both wings, or both airliner wings.
Set pair(const glm::vec4& c) { return {c, c}; }
// The three guns of a form.
Set guns(const glm::vec4& c) { return {c, shade(c, 0.85f), shade(c, 0.7f)}; }

const std::vector<std::pair<std::string, Set>>& table() {
    // A function-local static, so the lambda runs once, on the first call. The list is const from
    // then on, which is what lets skinSet return references that stay valid.
    static const std::vector<std::pair<std::string, Set>> sets = [] {
        std::vector<std::pair<std::string, Set>> t = {
            // Body one: crimson, cobalt, sunburst, jungle camouflage.
            {"RobotOneSkin1", robot({0.78f, 0.16f, 0.16f, 1}, {0.82f, 0.82f, 0.86f, 1})},
            {"RobotOneSkin2", robot({0.16f, 0.32f, 0.85f, 1}, {0.9f, 0.9f, 0.95f, 1})},
            {"RobotOneSkin3", robot({0.95f, 0.62f, 0.12f, 1}, {0.2f, 0.2f, 0.24f, 1})},
            {"RobotOneSkin4", robot({0.3f, 0.42f, 0.22f, 1}, {0.5f, 0.45f, 0.3f, 1}, {1.0f, 0.5f, 0.1f, 1})},
            // Body two: graphite, teal, violet.
            {"RobotTwoSkin1", robot({0.28f, 0.3f, 0.34f, 1}, {0.95f, 0.55f, 0.12f, 1})},
            {"RobotTwoSkin2", robot({0.08f, 0.62f, 0.6f, 1}, {0.85f, 0.88f, 0.9f, 1})},
            {"RobotTwoSkin3", robot({0.48f, 0.22f, 0.72f, 1}, {0.95f, 0.8f, 0.25f, 1})},
            // Body three.
            {"RobotThreeSkin1", robot({0.9f, 0.9f, 0.92f, 1}, {0.2f, 0.45f, 0.9f, 1})},
            {"RobotThreeSkin2", robot({0.12f, 0.12f, 0.14f, 1}, {0.9f, 0.2f, 0.2f, 1})},
            {"RobotThreeSkin3", robot({0.85f, 0.75f, 0.2f, 1}, {0.15f, 0.15f, 0.18f, 1})},
            // Cars.
            {"CarOneSkin1", car({0.78f, 0.16f, 0.16f, 1}, {0.82f, 0.82f, 0.86f, 1})},
            {"CarOneSkin2", car({0.28f, 0.3f, 0.34f, 1}, {0.95f, 0.55f, 0.12f, 1})},
            {"CarOneSkin3Army", car({0.3f, 0.38f, 0.2f, 1}, {0.45f, 0.42f, 0.28f, 1})},
            {"CarTwoSkin1", car({0.95f, 0.62f, 0.12f, 1}, {0.2f, 0.2f, 0.24f, 1})},
            {"CarTwoSkin2", car({0.08f, 0.62f, 0.6f, 1}, {0.85f, 0.88f, 0.9f, 1})},
            {"CarThreeSkin1", car({0.3f, 0.42f, 0.22f, 1}, {0.5f, 0.45f, 0.3f, 1})},
            {"CarThreeSkin2", car({0.48f, 0.22f, 0.72f, 1}, {0.95f, 0.8f, 0.25f, 1})},
        };
        const char* cars[] = {"One", "Two", "Three"};
        // The row is the car and the column the skin: CarTwoWingsSkin3 is c 1, s 2, hence {0.9,
        // 0.9, 0.95}.
        const glm::vec4 wingColours[3][3] = {
            {{0.85f, 0.85f, 0.9f, 1}, {0.95f, 0.55f, 0.12f, 1}, {0.35f, 0.4f, 0.25f, 1}},
            {{0.2f, 0.2f, 0.24f, 1}, {0.1f, 0.7f, 0.68f, 1}, {0.9f, 0.9f, 0.95f, 1}},
            {{0.5f, 0.45f, 0.3f, 1}, {0.6f, 0.3f, 0.85f, 1}, {0.15f, 0.15f, 0.18f, 1}},
        };
        for (int c = 0; c < 3; ++c) {
            for (int s = 0; s < 3; ++s) {
                const std::string n = std::to_string(s + 1);
                const glm::vec4& w = wingColours[c][s];
                t.emplace_back(std::string("Car") + cars[c] + "WingsSkin" + n, pair(w));
                t.emplace_back(std::string("Car") + cars[c] + "AirlinerSkin" + n, pair(shade(w, 0.85f)));
                // Shading is applied twice. A wing channel of 0.85 becomes 0.51 for the first gun,
                // then about 0.43 and 0.36 for the others.
                t.emplace_back(std::string("Car") + cars[c] + "GunSkin" + n, guns(shade(w, 0.6f)));
            }
        }
        return t;
    }();
    return sets;
}

}  // namespace

const std::vector<glm::vec4>& skinSet(std::string_view name) {
    // Static because a reference to it is returned.
    static const Set none;
    for (const auto& [n, s] : table()) {
        if (n == name) return s;
    }
    return none;
}

void fillSkinSets(GameManager& gm) {
    for (const auto& [name, set] : table()) {
        // Names for which the manager has no field are skipped.
        if (auto* field = gm.skinSetField(name)) *field = set;
    }
}

void glassCabin(platform::Object& carModel) {
    for (const char* part : {"Cabin", "Windshield"}) {
        platform::Object* glass = carModel.findChild(part);
        auto* mesh = glass ? glass->getComponent<platform::MeshRenderer>() : nullptr;
        // Changes alpha and keeps the tint. A model that lacks either part, or a mesh on it, is
        // left as it is.
        if (mesh) mesh->material.color.a = kCabinGlass;
    }
}

}  // namespace content
