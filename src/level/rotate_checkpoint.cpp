/*
 * Turns by speed times frame time: 90 over 0.02 s gives -1.8 degrees.
 */
#include "level/rotate_checkpoint.h"

using namespace platform;

void RotateCheckpoint::onFrame(const Frame& frame) {
    transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), -rotateSpeed * frame.dt);
}

MECHDRIVE_CLASS(RotateCheckpoint) { cls.field("rotateSpeed", &RotateCheckpoint::rotateSpeed); }
