/*
 * Passes two operations on to the game manager, one for the heli form and one for the dragon;
 * without a manager they do nothing.
 */
#include "level/transform_to_robot.h"

#include "level/game_manager.h"

void TransformToRobot::TransformToRobotBtn() {
    if (GameManager::instance) GameManager::instance->HeliToRobot();
}

void TransformToRobot::DragonToRobot() {
    if (GameManager::instance) GameManager::instance->DragonToRobot();
}

MECHDRIVE_CLASS(TransformToRobot) {
    cls.op("TransformToRobotBtn", &TransformToRobot::TransformToRobotBtn)
        .op("DragonToRobot", &TransformToRobot::DragonToRobot);
}
