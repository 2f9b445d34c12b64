/*
 * Keeps sound objects in a list of slots and switches all the kept ones active or inactive in one
 * call. switchAll finds the registries through the scene's tagged holder, so its callers need no
 * reference of their own.
 */
#include "level/vehicle_audio_off.h"

using namespace platform;

void vehicle_audio_off::onAwake() {
    if (objs.size() < static_cast<size_t>(kSlots)) objs.resize(kSlots);
}

void vehicle_audio_off::get_all_audiosources(Ref<Object> obj) {
    if (!obj) return;
    // Grown here as well, so an object handed in before onAwake has run still finds a slot; a
    // longer list keeps its length.
    if (objs.size() < static_cast<size_t>(kSlots)) objs.resize(kSlots);
    for (auto& slot : objs) {
        if (!slot) {
            slot = obj;
            return;
        }
    }
}

void vehicle_audio_off::setAll(bool active) {
    for (auto& o : objs)
        if (o) o->setActive(active);
}

void vehicle_audio_off::off_all_audio_sources() { setAll(false); }
void vehicle_audio_off::on_all_audio_sources() { setAll(true); }

void vehicle_audio_off::switchAll(Scene& scene, bool on) {
    Object* holder = scene.findWithTag("vehicle_audio_off");
    if (!holder || !holder->activeInHierarchy()) return;
    for (vehicle_audio_off* registry : holder->getComponents<vehicle_audio_off>()) registry->setAll(on);
}

MECHDRIVE_CLASS(vehicle_audio_off) {
    cls.field("objs", &vehicle_audio_off::objs)
        .op("get_all_audiosources", &vehicle_audio_off::get_all_audiosources)
        .op("off_all_audio_sources", &vehicle_audio_off::off_all_audio_sources)
        .op("on_all_audio_sources", &vehicle_audio_off::on_all_audio_sources);
}
