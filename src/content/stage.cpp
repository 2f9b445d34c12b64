/*
 * Builds the pieces that scenes have in common: a camera with sun and sky, coloured meshes, child
 * parts and text labels. Most helpers return what they made or changed, so callers can adjust it
 * further.
 */
#include "content/stage.h"

using namespace platform;

namespace content {

Camera& buildStage(Scene& scene, const Stage& stage) {
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(stage.cameraPosition);
    // Follows setPosition, since the direction to the target depends on where the camera stands.
    cam.transform().lookAt(stage.cameraTarget);
    auto& camera = cam.addComponent<Camera>();
    camera.fieldOfView = stage.fieldOfView;
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(stage.sunAngles);
    sun.addComponent<Light>();
    scene.createObject("Sky").addComponent<Sky>().material = stage.sky;
    return camera;
}

MeshRenderer& addMesh(Object& o, PrimitiveShape shape, const glm::vec4& colour) {
    auto& mr = o.addComponent<MeshRenderer>();
    mr.shape = shape;
    mr.material.color = colour;
    return mr;
}

Object& part(Scene& scene, const std::string& name, Object& parent, PrimitiveShape shape, glm::vec3 at, glm::vec3 size,
             const glm::vec4& colour, glm::vec3 angles) {
    // Builds on pivot, then adds turn, scale and mesh. Objects parented to a part inherit its
    // scale; hang them on a plain pivot to avoid that.
    Object& o = pivot(scene, name, parent, at);
    o.transform().setLocalEulerAngles(angles);
    o.transform().setLocalScale(size);
    addMesh(o, shape, colour);
    return o;
}

Object& pivot(Scene& scene, const std::string& name, Object& parent, glm::vec3 at) {
    Object& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

Object& lit(Object& part, const glm::vec4& colour, float strength) {
    // An object without a mesh is returned unchanged.
    if (auto* mesh = part.getComponent<MeshRenderer>())
        mesh->setEmission(colour.r * strength, colour.g * strength, colour.b * strength);
    return part;
}

Text& addLabel(Object& o, const std::string& text, int size, Text::Alignment alignment) {
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    return t;
}

Text& addToggleLabel(Toggle& toggle, const std::string& text, int size) {
    const RectLayout* box = toggle.object().getComponent<RectLayout>();
    // Reserves a square as wide as the toggle is high, plus a gap in proportion to it.
    const float inset = box ? box->sizeDelta.y * (1.0f + kToggleLabelGap) : 0.0f;
    Object& label = toggle.object().scene().createObject("Label", &toggle.object());
    auto& area = label.addComponent<RectLayout>();
    area.stretch();
    // With the pivot on the right edge, the negative size trims the label from the left, where the
    // inset belongs.
    area.setPivot(1.0f, 0.5f);
    area.setSize(-inset, 0.0f);
    return addLabel(label, text, size, Text::Alignment::MiddleLeft);
}

}  // namespace content
