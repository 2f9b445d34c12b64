/*
 * The tests check which material set ends up on which renderer for each stored skin number. The
 * fixture builds a GameManager whose renderers are plain models and fills each named set with
 * colours found in no other set, so a painted colour can be traced back to the set it came from. A
 * test stores its skin keys, calls build() and one of the painting methods, then compares set
 * names. Robot and car skins have one key each, while per-player skins combine the current player
 * with that player's own key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_manager.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// The position in this list, counted from 1, becomes the set's number: RobotOneSkin1 is 1 and
// CarThreeSkin2 is 17. The wing, airliner and gun sets continue from 18, and their names are
// composed in loops.
const char* kSetNames[] = {
    "RobotOneSkin1", "RobotOneSkin2", "RobotOneSkin3", "RobotOneSkin4", "RobotTwoSkin1", "RobotTwoSkin2",
    "RobotTwoSkin3", "RobotThreeSkin1", "RobotThreeSkin2", "RobotThreeSkin3", "CarOneSkin1", "CarOneSkin2",
    "CarOneSkin3Army", "CarTwoSkin1", "CarTwoSkin2", "CarThreeSkin1", "CarThreeSkin2"};

// A level manager whose every renderer is a model of three parts and whose
// every set has three colours that tell the set apart: the set's number in
// red, its slot in green.
class SkinTest : public mdtest::EngineTest {
protected:
    // Returns a manager with unpainted renderers and filled sets. Each call loads a new scene and
    // moves gm to its manager, so references taken from an earlier build must not be used
    // afterwards.
    GameManager& build() {
        load([this](Scene& s) {
            auto& g = s.createObject("GameManager").addComponent<GameManager>();
            // Each part is a child with its own renderer and supplies one material slot, so three
            // parts match the three colours of a set.
            auto model = [&](const std::string& name, int parts = 3) {
                Object& root = s.createObject(name);
                for (int i = 0; i < parts; ++i) s.createObject("Part" + std::to_string(i), &root).addComponent<MeshRenderer>();
                return Ref<Object>(&root);
            };
            // The fields are taken by address so that the loop can assign each one. The running
            // number carries on over later builds and keeps the model names distinct.
            for (Ref<Object>* r : {&g.Robot, &g.Robot2, &g.BikeRobot, &g.BikeRobot2, &g.CarRobot, &g.CarRobot2,
                                   &g.CarOneMeshRender, &g.CarTwoMeshRender, &g.CarThreeMeshRender,
                                   &g.TransformationCarMesh1, &g.TransformationCarMesh2, &g.TransformationCarMesh3,
                                   &g.TransformationRobotSkinnedMesh1, &g.TransformationRobotSkinnedMesh2,
                                   &g.TransformationRobotSkinnedMesh3}) {
                *r = model("Renderer" + std::to_string(m_models++));
            }
            // A head has a single part and so a single slot, which lets the per-player test see
            // which colour of the set it receives.
            g.TransformationRobotSkinnedMeshHead1 = model("Head1", 1);
            g.TransformationRobotSkinnedMeshHead2 = model("Head2", 1);
            g.TransformationRobotSkinnedMeshHead3 = model("Head3", 1);
            // The middle entry is an empty reference, so painting the wings has to step over it
            // and still reach the third.
            g.wings_right_left = {model("Wings0"), Ref<Object>(), model("Wings2")};
            g.wings_airliner = {model("Airliner0")};
            g.guns = {model("Gun0")};
            g.guns_skin = {model("GunSkin0")};
            gm = &g;
        });
        // Numbers run from 1 to 44: 17 listed sets, then 3 cars by 3 kinds by 3 skins.
        // skinSetField turns a name into a pointer to the manager's set, and the result is
        // dereferenced unchecked, so the names here must be ones it knows.
        int id = 1;
        for (const char* n : kSetNames) *gm->skinSetField(n) = colours(id++);
        for (const char* car : {"One", "Two", "Three"}) {
            for (const char* kind : {"Wings", "Airliner", "Gun"}) {
                for (int s = 1; s <= 3; ++s) {
                    *gm->skinSetField(std::string("Car") + car + kind + "Skin" + std::to_string(s)) = colours(id++);
                }
            }
        }
        return *gm;
    }
    // Set 5 gives red 0.05 in all its slots and green 0, 0.1 and 0.2 from first to last. Dividing
    // by 100 keeps the 44 set numbers apart and within the colour range.
    static GameManager::MaterialSet colours(int id, int slots = 3) {
        GameManager::MaterialSet set;
        for (int i = 0; i < slots; ++i) set.emplace_back(static_cast<float>(id) / 100.0f, static_cast<float>(i) / 10.0f, 0, 1);
        return set;
    }
    // The set a renderer's first slot was painted with; "" for none.
    std::string paintedWith(const Ref<Object>& r) const {
        // The comparison is exact, which works because painting carries over the stored colour
        // without any arithmetic. Just the first slot is looked at, so a match says nothing about
        // the other slots.
        const glm::vec4 c = GameManager::materialsOf(*r)[0];
        for (const char* n : kSetNames) {
            if ((*gm->skinSetField(n))[0] == c) return n;
        }
        for (const char* car : {"One", "Two", "Three"}) {
            for (const char* kind : {"Wings", "Airliner", "Gun"}) {
                for (int s = 1; s <= 3; ++s) {
                    const std::string n = std::string("Car") + car + kind + "Skin" + std::to_string(s);
                    if ((*gm->skinSetField(n))[0] == c) return n;
                }
            }
        }
        return "";
    }
    // Null until build() has run; afterwards it points into the scene loaded last.
    GameManager* gm = nullptr;
    int m_models = 0;
};

// Indexes 0 to 3 belong to the first body and 4 to 6 to the second, so index 5 is RobotTwoSkin2,
// the second body's second skin. The body that was not chosen must stay unpainted on foot, on the
// bike and in the car.
TEST_F(SkinTest, TheRobotSkinPaintsItsBodysThreeRobots) {
    struct Case {
        int tex;
        const char* set;
        bool secondBody;
    };
    const Case cases[] = {{0, "RobotOneSkin1", false}, {1, "RobotOneSkin2", false}, {2, "RobotOneSkin3", false},
                          {3, "RobotOneSkin4", false}, {4, "RobotTwoSkin1", true},  {5, "RobotTwoSkin2", true},
                          {6, "RobotTwoSkin3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tex);
        Prefs::setInt("MyRobotTex", c.tex);
        build().ApplyMats();
        // The arrays are named for the first body; when the skin belongs to the second, the two
        // swap roles in the checks below.
        const Ref<Object>* painted[] = {&gm->Robot, &gm->BikeRobot, &gm->CarRobot};
        const Ref<Object>* other[] = {&gm->Robot2, &gm->BikeRobot2, &gm->CarRobot2};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(paintedWith(c.secondBody ? *other[i] : *painted[i]), c.set);
            EXPECT_EQ(paintedWith(c.secondBody ? *painted[i] : *other[i]), "");
        }
        // Compares all slots, where the checks above see the first alone.
        EXPECT_EQ(GameManager::materialsOf(*(c.secondBody ? gm->Robot2 : gm->Robot)), *gm->skinSetField(c.set));
    }
}

// Index 0 is the army skin of car one. From 1 on the index walks through the cars before moving to
// the next skin: index 5 gives (5 - 1) % 3 + 1 = 2, car two, and (5 - 1) / 3 + 1 = 2, its second
// skin. The trim depends on the car and not on the skin, with number 1 for car one and 2 for the
// others.
TEST_F(SkinTest, TheCarSkinPaintsItsCarItsModelAndTheTrim) {
    struct Case {
        int tex;
        int car;  // 1..3
        const char* set;
        const char* word;  // the car's word and the skin number of its wing, airliner and gun sets
        const char* trim;
    };
    const Case cases[] = {{0, 1, "CarOneSkin3Army", "One", "1"}, {1, 1, "CarOneSkin1", "One", "1"},
                          {2, 2, "CarTwoSkin1", "Two", "2"},     {3, 3, "CarThreeSkin1", "Three", "2"},
                          {4, 1, "CarOneSkin2", "One", "1"},     {5, 2, "CarTwoSkin2", "Two", "2"},
                          {6, 3, "CarThreeSkin2", "Three", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tex);
        Prefs::setInt("MyCarTex", c.tex);
        build().ApplyCarMats();
        const Ref<Object>* meshes[] = {&gm->CarOneMeshRender, &gm->CarTwoMeshRender, &gm->CarThreeMeshRender};
        const Ref<Object>* models[] = {&gm->TransformationCarMesh1, &gm->TransformationCarMesh2, &gm->TransformationCarMesh3};
        // The chosen car is painted both on its mesh and on its transformation model, and the
        // other two cars keep their colours on both.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(paintedWith(*meshes[i]), i + 1 == c.car ? c.set : "");
            EXPECT_EQ(paintedWith(*models[i]), i + 1 == c.car ? c.set : "");
        }
        const std::string car = std::string("Car") + c.word;
        EXPECT_EQ(paintedWith(gm->wings_right_left[0]), car + "WingsSkin" + c.trim);
        EXPECT_EQ(paintedWith(gm->wings_right_left[2]), paintedWith(gm->wings_right_left[0])) << "an absent entry is skipped";
        EXPECT_EQ(paintedWith(gm->wings_airliner[0]), car + "AirlinerSkin" + c.trim);
        EXPECT_EQ(paintedWith(gm->guns[0]), car + "GunSkin" + c.trim);
        EXPECT_EQ(paintedWith(gm->guns_skin[0]), paintedWith(gm->guns[0]));
    }
}

// The tables end at index 6, so 7 is the first value past them and -1 the first below. Nothing is
// painted, and each method logs its own key with the value it found.
TEST_F(SkinTest, AStoredSkinOutsideTheTablesPaintsNothing) {
    for (int tex : {-1, 7, 13}) {
        SCOPED_TRACE(tex);
        Prefs::setInt("MyRobotTex", tex);
        Prefs::setInt("MyCarTex", tex);
        // Cleared for each value, so the lines found below come from this pass.
        Log::clearRecent();
        build();
        gm->ApplyMats();
        gm->ApplyCarMats();
        for (const Ref<Object>* r : {&gm->Robot, &gm->Robot2, &gm->CarOneMeshRender, &gm->CarThreeMeshRender}) {
            EXPECT_EQ(paintedWith(*r), "");
        }
        EXPECT_TRUE(Log::contains("\"MyRobotTex\" holds " + std::to_string(tex)));
        EXPECT_TRUE(Log::contains("\"MyCarTex\" holds " + std::to_string(tex)));
    }
}

// The stored skin counts from 0 and the set names from 1, so player 0 with skin 2 wears
// RobotOneSkin3 and CarOneWingsSkin3. The car is repainted for fewer choices than robot and wings:
// player 1 gets a car set with skin 1 but none with skin 0. BikeRobot is shared, so it takes the
// robot set of whichever player is current.
TEST_F(SkinTest, PerPlayerSkinsFollowEachBodysOwnKey) {
    struct Case {
        int player, skin;
        const char* robot;        // on BikeRobot and the player's transformation robot
        const char* car;          // on car mesh player+1, or none
        const char* wings;
    };
    const Case cases[] = {{0, 0, "RobotOneSkin1", "CarOneSkin1", "CarOneWingsSkin1"},
                          {0, 2, "RobotOneSkin3", nullptr, "CarOneWingsSkin3"},
                          {1, 0, "RobotTwoSkin1", nullptr, "CarTwoWingsSkin1"},
                          {1, 1, "RobotTwoSkin2", "CarTwoSkin1", "CarTwoWingsSkin2"},
                          {2, 1, "RobotThreeSkin2", "CarThreeSkin1", "CarThreeWingsSkin2"},
                          {2, 2, "RobotThreeSkin3", nullptr, "CarThreeWingsSkin3"}};
    const char* keys[] = {"player_1_selected_skin_is", "player_2_selected_skin_is", "player_3_selected_skin_is"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + "/" + std::to_string(c.skin));
        Prefs::setInt("currentPlayer", c.player);
        // Keys written by earlier cases stay in place. When player 1 comes up with skin 0, player
        // 0's key still holds 2, so the expected RobotTwoSkin1 also shows that the current
        // player's own key is read.
        Prefs::setInt(keys[c.player], c.skin);
        build().set_skins_of_players();
        EXPECT_EQ(paintedWith(gm->BikeRobot), c.robot);
        const Ref<Object>* models[] = {&gm->TransformationRobotSkinnedMesh1, &gm->TransformationRobotSkinnedMesh2,
                                       &gm->TransformationRobotSkinnedMesh3};
        const Ref<Object>* heads[] = {&gm->TransformationRobotSkinnedMeshHead1, &gm->TransformationRobotSkinnedMeshHead2,
                                      &gm->TransformationRobotSkinnedMeshHead3};
        EXPECT_EQ(paintedWith(*models[c.player]), c.robot);
        // A head's one slot receives the set's third colour, the one with green 0.2, so
        // paintedWith, which matches first colours, could not name its set.
        EXPECT_EQ(GameManager::materialsOf(**heads[c.player])[0], (*gm->skinSetField(c.robot))[2]) << "the head takes the third";
        const Ref<Object>* cars[] = {&gm->CarOneMeshRender, &gm->CarTwoMeshRender, &gm->CarThreeMeshRender};
        EXPECT_EQ(paintedWith(*cars[c.player]), c.car ? c.car : "");
        EXPECT_EQ(paintedWith(gm->wings_right_left[0]), c.wings);
    }
}

// Covers how far a robot's slots are replaced. First come a robot and a set of different lengths,
// then player 1, for whom one slot changes although the set has three colours.
TEST_F(SkinTest, PerPlayerSkinsReplaceOnlyTheRobotsFirstSlots) {
    Prefs::setInt("currentPlayer", 0);
    Prefs::setInt("player_1_selected_skin_is", 2);
    build();
    // A robot of two parts and a set of one colour: only the slots both have change.
    Object& small = scene().createObject("SmallRobot");
    // Both parts start blue and the set holds one red colour, so one slot is common to both: the
    // first turns red and the second stays blue. The swap is made after build(), which would
    // otherwise replace the robot and refill the set.
    for (int i = 0; i < 2; ++i) scene().createObject("P", &small).addComponent<MeshRenderer>().material.color = {0, 0, 1, 1};
    gm->Robot = Ref<Object>(&small);
    *gm->skinSetField("RobotOneSkin3") = {{1, 0, 0, 1}};
    gm->set_skins_of_players();
    EXPECT_EQ(GameManager::materialsOf(small), (GameManager::MaterialSet{{1, 0, 0, 1}, {0, 0, 1, 1}}));

    Prefs::setInt("currentPlayer", 1);
    Prefs::setInt("player_2_selected_skin_is", 2);
    build();
    // Taken before painting, so slots 1 and 2 can be compared with their own earlier colours.
    const GameManager::MaterialSet before = GameManager::materialsOf(*gm->Robot2);
    gm->set_skins_of_players();
    const GameManager::MaterialSet after = GameManager::materialsOf(*gm->Robot2);
    EXPECT_EQ(after[0], (*gm->skinSetField("RobotTwoSkin3"))[0]);
    EXPECT_EQ(after[1], before[1]) << "player 1 replaces slot 0 alone";
    EXPECT_EQ(after[2], before[2]);
}

// Skin 1 is a real choice for other players, but for player 0 it leaves the renderers as they
// were. The remaining pairs are out of range: skin 3 is past the last, -1 is below the first, and
// there is no player 3.
TEST_F(SkinTest, PlayerZeroWithSkinOneAndUnknownSkinsChangeNothing) {
    const std::pair<int, int> cases[] = {{0, 1}, {0, 3}, {1, -1}, {3, 0}};
    for (const auto& [player, skin] : cases) {
        SCOPED_TRACE(std::to_string(player) + "/" + std::to_string(skin));
        Prefs::setInt("currentPlayer", player);
        // Both keys get the same number, so the case holds whether the current player is 0 or 1.
        Prefs::setInt("player_1_selected_skin_is", skin);
        Prefs::setInt("player_2_selected_skin_is", skin);
        build().set_skins_of_players();
        for (const Ref<Object>* r : {&gm->Robot, &gm->Robot2, &gm->BikeRobot, &gm->CarOneMeshRender}) {
            EXPECT_EQ(paintedWith(*r), "");
        }
    }
}

// The lookups are static and need no scene. They cover the last skin of the first robot body, both
// ends of the car table, and an index just outside each table, for which the result is null and
// must be checked before use as a name.
TEST(SkinTables, NamesOfTheSetsBySkinIndex) {
    EXPECT_STREQ(GameManager::robotSkinSetFor(3), "RobotOneSkin4");
    EXPECT_STREQ(GameManager::carSkinSetFor(0), "CarOneSkin3Army");
    EXPECT_STREQ(GameManager::carSkinSetFor(6), "CarThreeSkin2");
    EXPECT_EQ(GameManager::robotSkinSetFor(7), nullptr);
    EXPECT_EQ(GameManager::carSkinSetFor(-1), nullptr);
}

}  // namespace
