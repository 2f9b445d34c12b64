/*
 * Checks that a camera moves in front of scenery standing between it and its target, and stays put
 * when what stands there carries a Rigidbody. The fixture builds target, rig and camera once. The
 * test then runs its cases through that one scene, adding a box and taking it away again.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "vehicles/clear_view.h"

using namespace platform;

namespace mdtest {
namespace {

// A form at the origin with a collider of its own, and a camera 10 m
// behind it on a rig; scenery goes between them.
class ClearViewTest : public EngineTest {
protected:
    ClearViewTest() {
        load([this](Scene& s) {
            form = &s.createObject("Heli");
            form->addComponent<BoxCollider>().size = {2.0f, 2.0f, 4.0f};
            // The rig stays at the origin unrotated, so the camera's local position is also its
            // world position.
            Object& rig = s.createObject("Rig");
            cam = &s.createObject("Camera", &rig);
            cam->transform().setLocalPosition({0.0f, 1.0f, -10.0f});
            view = &cam->addComponent<ClearView>();
            view->target = Ref<Object>(form);
        });
    }
    Object& block(const char* name, glm::vec3 at, bool body) {
        Object& o = scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = {6.0f, 6.0f, 1.0f};
        if (body) o.addComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    Object* form = nullptr;
    Object* cam = nullptr;
    ClearView* view = nullptr;
};

TEST_F(ClearViewTest, SceneryPullsTheCameraInFrontOfItAndBodiesDoNot) {
    struct Case {
        const char* what;
        bool wall;
        bool body;
        float z;  // where the camera stands after the frame
    };
    // The wall is 1 m thick round z = -6, so its face towards the target is at -5.5, and the
    // camera ends 0.3 m in front of that, at -5.2.
    const Case cases[] = {
        {"a clear view", false, false, -10.0f},
        {"a wall 6 m behind", true, false, -5.5f + 0.3f},
        {"a lorry 6 m behind", true, true, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* wall = c.wall ? &block("Wall", {0.0f, 1.0f, -6.0f}, c.body) : nullptr;
        cam->transform().setLocalPosition({0.0f, 1.0f, -10.0f});
        frames(2);
        EXPECT_NEAR(cam->transform().position().z, c.z, 1e-3f);
        EXPECT_EQ(view->pulledIn, c.wall && !c.body);
        // Without this, and the frame after it, the wall would still block the next case.
        if (wall) scene().destroy(*wall);
        frames(1);
    }
}

}  // namespace
}  // namespace mdtest
