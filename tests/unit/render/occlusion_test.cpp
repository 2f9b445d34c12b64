#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/occlusion.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class Occlusion : public mdtest::EngineTest {};

// Whether some instance of the list stands at `at`.
bool drawnAt(const DrawList& list, const glm::vec3& at) {
    for (const auto* batches : {&list.opaque, &list.transparent}) {
        for (const auto& batch : *batches) {
            for (const auto& i : batch) {
                if (glm::length(glm::vec3(i.model[3]) - at) < 1e-4f) return true;
            }
        }
    }
    return false;
}

Object& prop(Scene& s, const std::string& name, glm::vec3 at, PrimitiveShape shape, glm::vec3 scale = glm::vec3(1.0f)) {
    Object& o = s.createObject(name);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshRenderer>().shape = shape;
    return o;
}

// Where a ray from `from` towards `to` first enters the unit box under
// `model`, as a fraction of the way (above 1 or infinite: not before `to`).
float firstHit(const glm::mat4& model, const glm::vec3& from, const glm::vec3& to) {
    const glm::mat4 local = glm::inverse(model);
    const glm::vec3 o = glm::vec3(local * glm::vec4(from, 1.0f));
    const glm::vec3 d = glm::vec3(local * glm::vec4(to - from, 0.0f));
    float near = -INFINITY, far = INFINITY;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > 0.5f) return INFINITY;
            continue;
        }
        float a = (-0.5f - o[k]) / d[k], b = (0.5f - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
    }
    return near <= far && near >= 0.0f ? near : INFINITY;
}

}  // namespace

// A wall 20 m ahead of the camera: what is wholly behind it is left out,
// what peeks over it or past its side, stands before it, or is the wall
// itself is drawn; all of them stay marked as in view.
TEST_F(Occlusion, WhatIsWhollyBehindAWallIsLeftOutAndAllElseDrawn) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        prop(s, "Wall", {0, 0, 20}, PrimitiveShape::Box, {10, 6, 1}).getComponent<MeshRenderer>()->occludes = true;
        prop(s, "Behind", {0, 0, 40}, PrimitiveShape::Sphere);
        prop(s, "BigBehind", {1, -1, 30}, PrimitiveShape::Box, glm::vec3(2.0f));
        prop(s, "Glass", {-1, 1, 35}, PrimitiveShape::Box).getComponent<MeshRenderer>()->material.color.a = 0.5f;
        prop(s, "OverTheTop", {0, 6.2f, 40}, PrimitiveShape::Sphere);
        prop(s, "PastTheSide", {10.5f, 0, 40}, PrimitiveShape::Sphere);
        prop(s, "Before", {0, 0, 10}, PrimitiveShape::Sphere);
    });
    DrawList list;
    buildDrawList(scene(), 16.0f / 9.0f, list);
    const struct {
        const char* name;
        bool drawn;
    } expect[] = {{"Wall", true},       {"Behind", false},     {"BigBehind", false}, {"Glass", false},
                  {"OverTheTop", true}, {"PastTheSide", true}, {"Before", true}};
    for (const auto& e : expect) {
        Object* o = scene().find(e.name);
        EXPECT_EQ(drawnAt(list, o->transform().position()), e.drawn) << e.name;
        EXPECT_TRUE(o->getComponent<MeshRenderer>()->isVisible) << e.name;
    }
    EXPECT_EQ(list.occluded, 3);
    EXPECT_EQ(list.culled, 0);
}

// The same wall hides nothing when it is not marked as an occluder, when it
// is see-through, when it is not a box, when the camera stands so close
// that the near plane cuts it open, or when it is drawn with the ground
// (its bounding sphere holds the eye), a little deeper than it is.
TEST_F(Occlusion, OnlyAnOpaqueMarkedBoxWhollyBeforeTheNearPlaneHides) {
    const struct {
        const char* what;
        bool occludes;
        float alpha;
        PrimitiveShape shape;
        float cameraZ;
        float side;
        int occluded;
    } cases[] = {
        {"an opaque marked box", true, 1.0f, PrimitiveShape::Box, 0.0f, 16.0f, 1},
        {"unmarked", false, 1.0f, PrimitiveShape::Box, 0.0f, 16.0f, 0},
        {"see-through", true, 0.6f, PrimitiveShape::Box, 0.0f, 16.0f, 0},
        {"a cylinder", true, 1.0f, PrimitiveShape::Cylinder, 0.0f, 16.0f, 0},
        {"cut by the near plane", true, 1.0f, PrimitiveShape::Box, 19.4f, 16.0f, 0},
        {"so big its bounding sphere holds the eye", true, 1.0f, PrimitiveShape::Box, 0.0f, 30.0f, 0},
    };
    for (const auto& c : cases) {
        addScene(c.what, [&c](Scene& s) {
            s.createObject("Cam").addComponent<Camera>().transform().setPosition({0, 0, c.cameraZ});
            Object& wall = prop(s, "Wall", {0, 0, 20}, c.shape, {c.side, c.side, 1});
            auto& mr = *wall.getComponent<MeshRenderer>();
            mr.occludes = c.occludes;
            mr.material.color.a = c.alpha;
            prop(s, "Behind", {0, 0, 40}, PrimitiveShape::Sphere);
        });
        ASSERT_TRUE(engine.loadScene(c.what));
        DrawList list;
        buildDrawList(scene(), 16.0f / 9.0f, list);
        EXPECT_EQ(list.occluded, c.occluded) << c.what;
        EXPECT_EQ(drawnAt(list, {0, 0, 40}), c.occluded == 0) << c.what;
    }
}

// Streets of turned blocks seen from many places: every sphere the grid
// calls hidden is checked against the boxes themselves, ray by ray to the
// points all over its surface that are on the screen; and enough are hidden
// for the check to mean something.
TEST(OcclusionGrid, HidesOnlySpheresEveryRayToWhichMeetsABoxFirst) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    // Points spread over a unit sphere.
    std::vector<glm::vec3> surface;
    const int kPoints = 400;
    for (int i = 0; i < kPoints; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kPoints;
        const float r = std::sqrt(1.0f - y * y), a = 2.39996323f * static_cast<float>(i);
        surface.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    int tested = 0, hidden = 0;
    for (int view = 0; view < 12; ++view) {
        const glm::vec3 eye{in(-60, 60), in(1.5f, 90), in(-60, 60)};
        const glm::vec3 target{in(-20, 20), in(0, 10), in(-20, 20)};
        const glm::mat4 viewM = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
        const float aspect = view % 2 ? 16.0f / 9.0f : 2340.0f / 1080.0f;
        const glm::mat4 projection = glm::perspective(glm::radians(in(40, 75)), aspect, 0.3f, 1000.0f);
        OcclusionGrid grid;
        grid.begin(viewM, projection, aspect);
        std::vector<glm::mat4> boxes;
        for (int b = 0; b < 40; ++b) {
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {in(-50, 50), in(0, 20), in(-50, 50)});
            m = glm::rotate(m, in(0, 6.2832f), glm::vec3(0, 1, 0));
            m = glm::scale(m, {in(4, 20), in(5, 50), in(4, 20)});
            boxes.push_back(m);
            grid.addBox(m);
        }
        for (int s = 0; s < 300; ++s) {
            const glm::vec3 centre{in(-70, 70), in(-2, 30), in(-70, 70)};
            const float radius = in(0.2f, 4.0f);
            ++tested;
            if (!grid.hides(centre, radius)) continue;
            ++hidden;
            for (const glm::vec3& n : surface) {
                const glm::vec3 point = centre + radius * n;
                // Off the screen nothing shows, hidden or not.
                const glm::vec4 clip = projection * viewM * glm::vec4(point, 1.0f);
                if (std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) continue;
                bool blocked = false;
                for (const glm::mat4& m : boxes) {
                    if (firstHit(m, eye, point) < 1.0f) {
                        blocked = true;
                        break;
                    }
                }
                ASSERT_TRUE(blocked) << "view " << view << ": a point of the sphere at " << centre.x << ", " << centre.y << ", "
                                     << centre.z << " (r " << radius << ") can be seen";
            }
        }
    }
    EXPECT_GT(hidden, tested / 20) << hidden << " of " << tested << " hidden";
}
