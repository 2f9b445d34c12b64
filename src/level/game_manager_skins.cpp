// Painting the player's forms with the skins chosen in the front end.
#include <algorithm>
#include <array>
#include <utility>

#include "level/game_manager.h"
#include "platform/render/components.h"

using namespace platform;

namespace {

// Sizes the four arrays indexed by a stored texture number. Raising it without adding entries
// still compiles and leaves the new ones null or zero, so the arrays have to grow with it.
constexpr int kSkinTextures = 7;
// Bounds the skin index into the 3x3 name tables of set_skins_of_players, so it has to match their
// second dimension.
constexpr int kSkinsPerBody = 3;

// The stored skin index as read by one table; a value the table lacks paints
// nothing and says so once.
bool inTable(const char* key, int value, int count) {
    if (value >= 0 && value < count) return true;
    Log::warning(std::string("\"") + key + "\" holds " + std::to_string(value) + ", which names no skin; the " +
                 "forms keep their look");
    return false;
}

// An empty reference is passed over silently; a caller that wants a warning gives it before the
// call.
void paint(const Ref<Object>& renderer, const GameManager::MaterialSet& set) {
    if (Object* r = renderer.get()) GameManager::applySet(*r, set);
}

}  // namespace

// Reads the colours in the order getComponentsInChildren yields the renderers. applySet makes the
// same call, so entry i of the result belongs to slot i there.
GameManager::MaterialSet GameManager::materialsOf(const Object& renderer) {
    MaterialSet out;
    for (const MeshRenderer* mr : renderer.getComponentsInChildren<MeshRenderer>(true)) out.push_back(mr->material.color);
    return out;
}

// Pairs slots and colours by index and stops at the shorter side: a set of 3 on an object with 5
// renderers changes slots 0 to 2 and leaves 3 and 4 alone.
void GameManager::applySet(Object& renderer, const MaterialSet& set) {
    const auto slots = renderer.getComponentsInChildren<MeshRenderer>(true);
    for (size_t i = 0; i < slots.size() && i < set.size(); ++i) slots[i]->material.color = set[i];
}

// The order is fixed by the stored number: 0 to 3 are RobotOne sets, 4 to 6 RobotTwo sets.
// ApplyMats splits at the same 4, so a reordering here has to be matched there.
const char* GameManager::robotSkinSetFor(int tex) {
    static constexpr std::array<const char*, kSkinTextures> kSets{"RobotOneSkin1", "RobotOneSkin2", "RobotOneSkin3",
                                                                 "RobotOneSkin4", "RobotTwoSkin1", "RobotTwoSkin2",
                                                                 "RobotTwoSkin3"};
    return tex >= 0 && tex < kSkinTextures ? kSets[static_cast<size_t>(tex)] : nullptr;
}

// The cars are interleaved here, so no range tells which car a texture is for; kCar in
// ApplyCarMats repeats this order entry by entry and must change with it.
const char* GameManager::carSkinSetFor(int tex) {
    static constexpr std::array<const char*, kSkinTextures> kSets{"CarOneSkin3Army", "CarOneSkin1", "CarTwoSkin1",
                                                                 "CarThreeSkin1", "CarOneSkin2", "CarTwoSkin2",
                                                                 "CarThreeSkin2"};
    return tex >= 0 && tex < kSkinTextures ? kSets[static_cast<size_t>(tex)] : nullptr;
}

// Finds this manager's own field by a linear search over the names; an unlisted name gives null.
// The callers here dereference the result at once, so each name in their tables, or built from
// parts, needs an entry in this list.
GameManager::MaterialSet* GameManager::skinSetField(std::string_view name) {
    // Built anew on each call because it holds addresses of members; a static table would keep
    // pointing into the first manager that asked.
    const std::pair<std::string_view, MaterialSet*> sets[] = {
        {"RobotOneSkin1", &RobotOneSkin1}, {"RobotOneSkin2", &RobotOneSkin2}, {"RobotOneSkin3", &RobotOneSkin3},
        {"RobotOneSkin4", &RobotOneSkin4}, {"RobotTwoSkin1", &RobotTwoSkin1}, {"RobotTwoSkin2", &RobotTwoSkin2},
        {"RobotTwoSkin3", &RobotTwoSkin3}, {"RobotThreeSkin1", &RobotThreeSkin1},
        {"RobotThreeSkin2", &RobotThreeSkin2}, {"RobotThreeSkin3", &RobotThreeSkin3},
        {"CarOneSkin1", &CarOneSkin1}, {"CarOneSkin2", &CarOneSkin2}, {"CarOneSkin3Army", &CarOneSkin3Army},
        {"CarTwoSkin1", &CarTwoSkin1}, {"CarTwoSkin2", &CarTwoSkin2}, {"CarThreeSkin1", &CarThreeSkin1},
        {"CarThreeSkin2", &CarThreeSkin2},
        {"CarOneWingsSkin1", &CarOneWingsSkin1}, {"CarOneWingsSkin2", &CarOneWingsSkin2},
        {"CarOneWingsSkin3", &CarOneWingsSkin3}, {"CarOneAirlinerSkin1", &CarOneAirlinerSkin1},
        {"CarOneAirlinerSkin2", &CarOneAirlinerSkin2}, {"CarOneAirlinerSkin3", &CarOneAirlinerSkin3},
        {"CarOneGunSkin1", &CarOneGunSkin1}, {"CarOneGunSkin2", &CarOneGunSkin2}, {"CarOneGunSkin3", &CarOneGunSkin3},
        {"CarTwoWingsSkin1", &CarTwoWingsSkin1}, {"CarTwoWingsSkin2", &CarTwoWingsSkin2},
        {"CarTwoWingsSkin3", &CarTwoWingsSkin3}, {"CarTwoAirlinerSkin1", &CarTwoAirlinerSkin1},
        {"CarTwoAirlinerSkin2", &CarTwoAirlinerSkin2}, {"CarTwoAirlinerSkin3", &CarTwoAirlinerSkin3},
        {"CarTwoGunSkin1", &CarTwoGunSkin1}, {"CarTwoGunSkin2", &CarTwoGunSkin2}, {"CarTwoGunSkin3", &CarTwoGunSkin3},
        {"CarThreeWingsSkin1", &CarThreeWingsSkin1}, {"CarThreeWingsSkin2", &CarThreeWingsSkin2},
        {"CarThreeWingsSkin3", &CarThreeWingsSkin3}, {"CarThreeAirlinerSkin1", &CarThreeAirlinerSkin1},
        {"CarThreeAirlinerSkin2", &CarThreeAirlinerSkin2}, {"CarThreeAirlinerSkin3", &CarThreeAirlinerSkin3},
        {"CarThreeGunSkin1", &CarThreeGunSkin1}, {"CarThreeGunSkin2", &CarThreeGunSkin2},
        {"CarThreeGunSkin3", &CarThreeGunSkin3},
    };
    for (const auto& [n, set] : sets) {
        if (n == name) return set;
    }
    return nullptr;
}

void GameManager::ApplyMats() {
    const int tex = progress::keys::MyRobotTex.get();
    // The check has to come first: outside 0 to 6 robotSkinSetFor returns null, and no name can be
    // looked up from that.
    if (!inTable(progress::keys::MyRobotTex.name(), tex, kSkinTextures)) return;
    const MaterialSet& set = *skinSetField(robotSkinSetFor(tex));
    // Texture 5 is RobotTwoSkin2, so first is false and Robot2, BikeRobot2 and CarRobot2 are
    // painted.
    const bool first = tex < 4;
    for (const Ref<Object>* r : {first ? &Robot : &Robot2, first ? &BikeRobot : &BikeRobot2, first ? &CarRobot : &CarRobot2}) {
        // Reports the gap and goes on, so one missing form doesn't leave the others unpainted.
        if (!*r)
            Log::warning(std::string("A robot renderer of the skin \"") + progress::keys::MyRobotTex.name() + "\" " +
                         std::to_string(tex) + " is missing");
        paint(*r, set);
    }
}

void GameManager::ApplyCarMats() {
    const int tex = progress::keys::MyCarTex.get();
    if (!inTable(progress::keys::MyCarTex.name(), tex, kSkinTextures)) return;
    // The car (1..3) each texture belongs to, and the wing/airliner/gun skin number it uses.
    static constexpr std::array<int, kSkinTextures> kCar{1, 1, 2, 3, 1, 2, 3};
    // Texture 3 is CarThreeSkin1: kCar gives 3 and this gives 2, so the trim comes from
    // CarThreeWingsSkin2, CarThreeAirlinerSkin2 and CarThreeGunSkin2.
    static constexpr std::array<int, kSkinTextures> kTrimSkin{1, 1, 2, 2, 1, 2, 2};
    const int car = kCar[static_cast<size_t>(tex)];
    const std::string word = car == 1 ? "One" : car == 2 ? "Two" : "Three";
    const std::string trim = std::to_string(kTrimSkin[static_cast<size_t>(tex)]);
    const MaterialSet& body = *skinSetField(carSkinSetFor(tex));
    const Ref<Object>& mesh = car == 1 ? CarOneMeshRender : car == 2 ? CarTwoMeshRender : CarThreeMeshRender;
    const Ref<Object>& model = car == 1 ? TransformationCarMesh1 : car == 2 ? TransformationCarMesh2 : TransformationCarMesh3;
    if (!mesh)
        Log::warning(std::string("The car renderer of the skin \"") + progress::keys::MyCarTex.name() + "\" " +
                     std::to_string(tex) + " is missing");
    paint(mesh, body);
    paint(model, body);
    const MaterialSet& wings = *skinSetField("Car" + word + "WingsSkin" + trim);
    const MaterialSet& airliner = *skinSetField("Car" + word + "AirlinerSkin" + trim);
    const MaterialSet& gun = *skinSetField("Car" + word + "GunSkin" + trim);
    for (const auto& w : wings_right_left) paint(w, wings);
    for (const auto& w : wings_airliner) paint(w, airliner);
    for (const auto& g : guns) paint(g, gun);
    for (const auto& g : guns_skin) paint(g, gun);
}

void GameManager::set_skins_of_players() {
    const int player = progress::keys::currentPlayer.get();
    const progress::Key<int>* skinKeys[] = {&progress::keys::player_1_selected_skin_is,
                                            &progress::keys::player_2_selected_skin_is,
                                            &progress::keys::player_3_selected_skin_is};
    // Has to precede the indexing below, since player picks the key that the skin is then read
    // from.
    if (!inTable(progress::keys::currentPlayer.name(), player, 3)) return;
    const progress::Key<int>& key = *skinKeys[player];
    const int skin = key.get();
    if (!inTable(key.name(), skin, kSkinsPerBody)) return;
    // Player 0 with skin 1 keeps the look it has.
    if (player == 0 && skin == 1) return;

    static const char* kWords[] = {"One", "Two", "Three"};
    // Rows are players, columns are skins. The null at player 0, skin 1 is never looked up,
    // because that pair has already returned above; that early return must stay as long as the
    // null does.
    static const char* kRobotSets[3][3] = {{"RobotOneSkin1", nullptr, "RobotOneSkin3"},
                                           {"RobotTwoSkin1", "RobotTwoSkin2", "RobotTwoSkin3"},
                                           {"RobotThreeSkin1", "RobotThreeSkin2", "RobotThreeSkin3"}};
    // Null means the car body keeps its colours, while the wings, airliner parts and guns are
    // still painted further down. Player 1 with skin 2 paints no body but uses CarTwoWingsSkin3.
    static const char* kCarSets[3][3] = {{"CarOneSkin1", nullptr, nullptr},
                                         {nullptr, "CarTwoSkin1", nullptr},
                                         {nullptr, "CarThreeSkin1", nullptr}};
    const MaterialSet& robot = *skinSetField(kRobotSets[player][skin]);
    const std::string word = kWords[player];
    // Stored skins count from 0, the set names from 1.
    const std::string n = std::to_string(skin + 1);

    paint(BikeRobot, robot);
    const Ref<Object>* bodies[] = {&TransformationRobotSkinnedMesh1, &TransformationRobotSkinnedMesh2,
                                   &TransformationRobotSkinnedMesh3};
    const Ref<Object>* heads[] = {&TransformationRobotSkinnedMeshHead1, &TransformationRobotSkinnedMeshHead2,
                                  &TransformationRobotSkinnedMeshHead3};
    Object* model = bodies[player]->get();
    Object* head = heads[player]->get();
    // Body and head are painted together or not at all.
    if (model && head) {
        applySet(*model, robot);
        // The head takes the third colour alone, as a one-entry set, so applySet changes just its
        // first renderer. The size check guards the index.
        if (robot.size() > 2) applySet(*head, MaterialSet{robot[2]});
    }
    // Player 2 repaints Robot with the full set; player 0 uses the same object but changes part of
    // it, and player 1 does so on Robot2.
    if (player == 2) {
        paint(Robot, robot);
    } else if (Object* r = (player == 0 ? Robot : Robot2).get()) {
        // The first slots only: the rest of the robot keeps its own look.
        mat = materialsOf(*r);
        // mat now holds the robot's present colours, so writing it back whole changes at most 3
        // slots for player 0 and 1 for player 1.
        const size_t slots = player == 0 ? 3 : 1;
        for (size_t i = 0; i < slots && i < mat.size() && i < robot.size(); ++i) mat[i] = robot[i];
        applySet(*r, mat);
    }
    if (const char* carSet = kCarSets[player][skin]) {
        const MaterialSet& car = *skinSetField(carSet);
        const Ref<Object>* meshes[] = {&CarOneMeshRender, &CarTwoMeshRender, &CarThreeMeshRender};
        const Ref<Object>* models[] = {&TransformationCarMesh1, &TransformationCarMesh2, &TransformationCarMesh3};
        paint(*meshes[player], car);
        paint(*models[player], car);
    }
    const MaterialSet& wings = *skinSetField("Car" + word + "WingsSkin" + n);
    const MaterialSet& airliner = *skinSetField("Car" + word + "AirlinerSkin" + n);
    const MaterialSet& gun = *skinSetField("Car" + word + "GunSkin" + n);
    for (const auto& w : wings_right_left) paint(w, wings);
    for (const auto& w : wings_airliner) paint(w, airliner);
    for (const auto& g : guns) paint(g, gun);
    for (const auto& g : guns_skin) paint(g, gun);
}
