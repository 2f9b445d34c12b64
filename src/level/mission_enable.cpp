/*
 * Publishes the notice reference and Deactivate under their registered names.
 */
#include "level/mission_enable.h"

MECHDRIVE_CLASS(MissionEnable) {
    cls.field("missionOpen", &MissionEnable::missionOpen).op("Deactivate", &MissionEnable::Deactivate);
}
