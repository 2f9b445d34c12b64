/*
 * Puts the whole city up once and checks it from three sides: the buildings in the scene, the
 * navigation mesh laid over the streets, and the levels file meant to be played on both. The city
 * plan is the common reference, as scene objects, mesh samples and generated levels are all held
 * against it. The engine is shared by the tests, which only read from it, so their order does not
 * matter; a test that changed the scene would alter what the others see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "content/gameplay/city.h"
#include "content/gameplay/city_navigation.h"
#include "content/gameplay/city_paths.h"
#include "content/gameplay/city_plan.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/scene.h"

using namespace platform;
using content::CityPlan;

namespace {

// One city for the whole suite: putting it up and meshing it is the slow part.
class CityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::setEcho(false);
        s_catalog = std::make_unique<SceneCatalog>();
        s_catalog->add("City", 0, [](Scene& scene) { buildCity(scene); });
        s_engine = std::make_unique<Engine>(*s_catalog);
        ASSERT_TRUE(s_engine->loadScene("City"));
        // One frame is run before any test asks about colliders or the mesh.
        s_engine->step(1.0 / 60.0);
        Log::setEcho(true);
    }
    static void TearDownTestSuite() {
        // Taken down in the reverse of the order they were made in, since the engine was built on
        // the catalog.
        s_engine.reset();
        s_catalog.reset();
    }
    static Scene& scene() { return *s_engine->activeScene(); }
    static NavMesh& nav() { return NavMesh::of(*s_engine); }
    static inline std::unique_ptr<SceneCatalog> s_catalog;
    static inline std::unique_ptr<Engine> s_engine;
};

}  // namespace

TEST_F(CityTest, BuildingsAreSolidTaggedAndVaried) {
    const std::vector<Object*> buildings = scene().findAllWithTag("Buildings");
    // Equal counts mean that no planned building is missing and that nothing else in the scene
    // wears the tag.
    EXPECT_EQ(buildings.size(), content::cityPlan().buildings().size());
    ASSERT_GE(buildings.size(), 100u);
    // Heights are cut to whole numbers before they are counted, so 12.2 and 12.9 are one height.
    // Small differences alone cannot reach the twenty that are asked for.
    std::set<int> heights;
    std::set<float> reds;
    for (Object* b : buildings) {
        SCOPED_TRACE(b->name());
        const auto* collider = b->getComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->inWorld());
        EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "scenery is static";
        const auto* mesh = b->getComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->material.mainTexture, "Windows");
        heights.insert(static_cast<int>(b->transform().lossyScale().y));
        reds.insert(mesh->material.color.r);
    }
    EXPECT_GE(heights.size(), 20u);
    EXPECT_GE(reds.size(), 5u);
    // Downtown's towers stand over the outskirts' houses.
    float middle = 0.0f, edge = 1e9f;
    // Compares the tallest building near the middle with the lowest one at the edge; a tower of 30
    // against a house of 8 passes, as 30 is over 16. The middle needs both axes within 60, the
    // edge just one beyond 150, and buildings between count for neither. The starting values make
    // the check fail if either group is empty.
    for (Object* b : buildings) {
        const glm::vec3 p = b->transform().position();
        const float h = b->transform().lossyScale().y;
        if (std::abs(p.x) < 60.0f && std::abs(p.z) < 60.0f) middle = std::max(middle, h);
        if (std::abs(p.x) > 150.0f || std::abs(p.z) > 150.0f) edge = std::min(edge, h);
    }
    EXPECT_GT(middle, 2.0f * edge);
}

TEST_F(CityTest, StreetsAreOnTheNavigationMeshAndBuildingsAreNot) {
    ASSERT_TRUE(nav().built());
    EXPECT_GT(nav().polygonCount(), 100);
    const auto* holder = scene().find("City")->getComponent<CityNavigation>();
    ASSERT_NE(holder, nullptr);
    // The component's own count has to agree with the mesh that the engine holds.
    EXPECT_EQ(holder->polygons, nav().polygonCount());
    // Takes every second road both ways, which spreads the samples over the city at a quarter of
    // the cost or so.
    for (int i = 0; i < CityPlan::kRoads; i += 2) {
        for (int j = 0; j < CityPlan::kRoads; j += 2) {
            const glm::vec3 junction = CityPlan::intersection(i, j);
            const auto hit = nav().samplePosition(junction, 1.0f);
            ASSERT_TRUE(hit.has_value()) << i << "," << j;
            // The point found must lie close to street level, not merely somewhere within the
            // search radius.
            EXPECT_LT(std::abs(hit->position.y), 0.5f);
        }
    }
    int checked = 0;
    for (const auto& b : content::cityPlan().buildings()) {
        // Only the first forty buildings are sampled, to bound the time this takes.
        if (++checked > 40) break;
        EXPECT_FALSE(nav().samplePosition(b.centre, 1.0f).has_value()) << "inside a building at " << b.centre.x << "," << b.centre.z;
    }
    // Across the city corner to corner, round the blocks.
    const auto length = content::navPathLength(nav())(CityPlan::intersection(0, 0), CityPlan::intersection(8, 8));
    ASSERT_TRUE(length.has_value());
    // No walk can be shorter than the straight line between the two corners, so that line, less
    // one unit of tolerance, is the lower bound.
    EXPECT_GE(*length, std::hypot(CityPlan::extent() - CityPlan::kRoadWidth, CityPlan::extent() - CityPlan::kRoadWidth) - 1.0f);
    // The ramps can be walked up.
    for (const auto& r : content::cityPlan().ramps()) EXPECT_TRUE(nav().samplePosition(r.centre + glm::vec3(0, 0.5f, 0), 1.5f).has_value());
}

// The committed levels file is the generator's output for this city, and
// every checkpoint in it is reachable on this city's mesh in the time given.
TEST_F(CityTest, TheLevelsFileMatchesTheCityAndCanBePlayed) {
    const std::filesystem::path file = assetPath("levels.json");
    ASSERT_FALSE(file.empty()) << "no levels.json among the assets";
    std::ifstream in(file);
    // The last argument turns exceptions off: text that fails to parse comes back as a discarded
    // value, which the next line turns into a readable failure.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << file << " is not JSON";
    // The levels are made again from the current plan and mesh, so a change to either, or to the
    // generator, can make the file out of date and fail this test.
    const content::LevelSet made = content::generateLevels(content::cityPlan(), content::navPathLength(nav()));
    const content::LevelRules rules;
    const auto way = content::navPathLength(nav());
    // The speed turns distance into time below: walking pace for career and point levels, driving
    // pace for truck levels. The pointers refer into the generated set, which must outlive this
    // array.
    const struct {
        const char* key;
        const std::vector<content::LevelLayout>* levels;
        float speed;
    } modes[] = {{"career", &made.career, rules.walkSpeed}, {"truck", &made.truck, rules.driveSpeed}, {"point", &made.point, rules.walkSpeed}};
    for (const auto& m : modes) {
        ASSERT_TRUE(j[m.key].is_array()) << m.key;
        // Stops here on a mismatch because the loop uses one index for both lists.
        ASSERT_EQ(j[m.key].size(), m.levels->size()) << m.key << ": regenerate the file (the levels target)";
        for (size_t i = 0; i < m.levels->size(); ++i) {
            const auto& level = j[m.key][i];
            const auto& expected = (*m.levels)[i];
            SCOPED_TRACE(std::string(m.key) + " " + expected.name);
            EXPECT_EQ(level["name"], expected.name);
            EXPECT_EQ(level["missionText"], expected.missionText);
            EXPECT_EQ(level["reward"].get<int>(), expected.reward);
            EXPECT_EQ(level["enemySet"].get<int>(), expected.enemySet);
            ASSERT_EQ(level["objectives"].size(), expected.objectives.size());
            ASSERT_EQ(level["spawnPoints"].size(), expected.spawnPoints.size());
            const auto& s = level["spawnPoints"][0];
            glm::vec3 at{s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
            EXPECT_LT(glm::length(at - expected.spawnPoints[0].position), 0.1f);
            // Adds up the legs from the first spawn point through the objectives in their order.
            // With a travel of 300 at a speed of 6 the way takes 50 seconds, so the level must
            // give at least 62.5.
            float travel = 0.0f;
            for (const auto& o : level["objectives"]) {
                const glm::vec3 p{o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
                const auto leg = way(at, p);
                ASSERT_TRUE(leg.has_value()) << "a checkpoint out of reach at " << p.x << "," << p.z;
                travel += *leg;
                at = p;
            }
            // Even at the last level the clock leaves a quarter over the travel.
            EXPECT_GE(level["time"].get<float>(), 1.25f * travel / m.speed);
        }
    }
    ASSERT_EQ(j["multiplayer"].size(), made.multiplayer.size());
    for (const auto& track : j["multiplayer"]) {
        SCOPED_TRACE(track["name"].get<std::string>());
        const auto& path = track["path"];
        for (size_t i = 0; i < path.size(); ++i) {
            const auto& a = path[i];
            // The remainder joins the last point to the first, so the track is checked as a closed
            // loop: with four points, index 3 is paired with 0.
            const auto& b = path[(i + 1) % path.size()];
            EXPECT_TRUE(way({a[0].get<float>(), 0.0f, a[2].get<float>()}, {b[0].get<float>(), 0.0f, b[2].get<float>()}).has_value());
        }
        EXPECT_GE(track["spawnPoints"].size(), 4u);
    }
    // Four numbers are required, but only the first and third, the place on the ground, are
    // checked against the mesh.
    ASSERT_EQ(j["openWorldSpawn"].size(), 4u);
    EXPECT_TRUE(nav().samplePosition({j["openWorldSpawn"][0].get<float>(), 0.0f, j["openWorldSpawn"][2].get<float>()}, 1.0f).has_value());
}
