// The player's form changes. The robot and the car change into each other
// as a staged show; the flying car, the helicopter and the dragon come with
// their flight set-up, and until then their buttons say so in the log.
#include <cmath>
#include <string>

#include "kits/car/car_camera.h"
#include "kits/minimap/minimap.h"
#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"

using namespace platform;

namespace {

constexpr const char* kToCar[] = {"Robot2Limo", "RobotToBugati", "RobotToTruck"};
constexpr const char* kToRobot[] = {"Limo2Robot", "BugatiToRobot", "TruckToRobot"};
constexpr int kSkins = 3;

int skinIndex() {
    return Prefs::getInt("currentPlayer") == 0 ? Prefs::getInt("player_1_selected_skin_is")
                                               : Prefs::getInt("player_2_selected_skin_is");
}

void hide(const Ref<Object>& o) {
    if (o) o->setActive(false);
}

void show(const Ref<Object>& o) {
    if (o) o->setActive(true);
}

float yawOf(const Object& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void GameManager::formChangeUnavailable() {
    if (m_formChangeLogged) return;
    m_formChangeLogged = true;
    Log::warning("form change not available yet");
}

Object* GameManager::selectedCar() const {
    const int s = skinIndex();
    if (s < 0 || s >= static_cast<int>(vehiclePlayer.size())) return nullptr;
    return vehiclePlayer[static_cast<size_t>(s)].get();
}

Object* GameManager::transformationModel(int skin) const {
    if (skin < 0 || skin >= static_cast<int>(transformations.size())) return nullptr;
    return transformations[static_cast<size_t>(skin)].get();
}

void GameManager::trackActivePlayer() {
    if (Map && activePlayer) Map->setTarget(activePlayer.get());
}

void GameManager::zombieRetarget() {
    if (mode_is == kCareer && Prefs::getInt("ZombieMode") == 1) TargetFinder.raise();
}

void GameManager::handOverForm() {
    hide(activePlayer);
    hide(activeCamera);
    hide(activeCanvas);
}

void GameManager::unequip() {
    if (!robotPlayer) return;
    if (auto* motor = robotPlayer->getComponent<kits::CharacterMotor>()) motor->setEquipped(false);
}

void GameManager::vehicleAudio(bool on) {
    if (Object* holder = scene().findWithTag("vehicle_audio_off"))
        holder->sendMessage(on ? "on_all_audio_sources" : "off_all_audio_sources");
}

void GameManager::TransformToCar() {
    // A change runs from the forms it names, and one at a time.
    if (m_formChanging) return;
    if (!robotPlayerActive) {
        if (flyingCarActive) formChangeUnavailable();
        return;
    }
    Object* car = selectedCar();
    if (!car || !robotPlayer) {
        Log::error("form change: no car for skin " + std::to_string(skinIndex()));
        return;
    }
    const int s = skinIndex();
    spawnFlying = false;
    if (siren_audio_source && s >= 0 && s < static_cast<int>(sirens_sound.size()))
        siren_audio_source->clip = sirens_sound[static_cast<size_t>(s)];
    unequip();
    show(siren_btn);
    robotPlayerActive = false;
    vehiclePlayerActive = true;
    flyingCarActive = false;
    hide(LCarRideOut);
    handOverForm();

    const glm::vec3 at = robotPlayer->transform().position();
    const float yaw = yawOf(*robotPlayer);
    car->transform().setEulerAngles({0.0f, yaw, 0.0f});
    if (s >= 0 && s < kSkins) {
        if (Object* model = transformationModel(s)) {
            model->transform().setPosition(at);
            model->transform().setEulerAngles({0.0f, yaw, 0.0f});
            model->setActive(true);
            if (auto* anim = model->getComponent<Animator>()) anim->play(kToCar[s]);
        }
        car->transform().setPosition(at + glm::vec3(0.0f, s == 2 ? 3.0f : 1.0f, 0.0f));
    }
    hide(flyingCarCanvas);
    trackActivePlayer();
    m_formChanging = true;
    startSequence(robotToCarTransformation(Ref<Object>(car), s));
    vehicleAudio(true);
    UnHoking();
}

Sequence GameManager::robotToCarTransformation(Ref<Object> car, int skin) {
    unequip();
    co_await waitGame(1.0);
    hide(Crosshair_obj);
    gun_is_activated = false;
    if (Object* model = transformationModel(skin)) model->setActive(false);
    if (car) {
        // Off and on again, so the car's behaviours start afresh.
        car->setActive(false);
        activePlayer = car;
        car->setActive(false);
        car->setActive(true);
    }
    if (vehiclePlayerCamera) {
        if (auto* follow = vehiclePlayerCamera->getComponent<kits::CarCamera>()) follow->target = car;
        vehiclePlayerCamera->setActive(true);
        activeCamera = vehiclePlayerCamera;
    }
    activeCanvas = vehiclePlayerCanvas;
    co_await waitGame(1.0);
    show(vehiclePlayerCanvas);
    trackActivePlayer();
    zombieRetarget();
    UnHoking();
    m_formChanging = false;
}

void GameManager::TransformToRobot() {
    if (m_formChanging || !(vehiclePlayerActive || flyingCarActive) || !activePlayer || !robotPlayer) return;
    if (flyingCarActive) {
        formChangeUnavailable();
        return;
    }
    const int s = skinIndex();
    if (siren_audio_source) siren_audio_source->stop();
    hide(siren_btn);
    robotPlayerActive = true;
    vehiclePlayerActive = false;
    flyingCarActive = false;
    const glm::vec3 at = activePlayer->transform().position();
    handOverForm();
    robotPlayer->transform().setPosition(at);
    if (s >= 0 && s < kSkins) {
        if (Object* model = transformationModel(s)) {
            model->transform().setPosition(at);
            model->setActive(true);
            if (auto* anim = model->getComponent<Animator>()) anim->play(kToRobot[s]);
        }
    }
    m_formChanging = true;
    startSequence(carToRobotTransformation(s));
    trackActivePlayer();
    UnHoking();
}

Sequence GameManager::carToRobotTransformation(int skin) {
    if (siren_audio_source) siren_audio_source->stop();
    hide(siren_btn);
    co_await waitGame(1.0);
    if (Object* model = transformationModel(skin)) model->setActive(false);
    show(robotPlayerCamera);
    show(robotPlayer);
    if (robotPlayer && Crosshair_obj) {
        if (auto* motor = robotPlayer->getComponent<kits::CharacterMotor>(); motor && motor->isEquipped)
            show(Crosshair_obj);
    }
    activeCamera = robotPlayerCamera;
    activeCanvas = robotPlayerCanvas;
    activePlayer = robotPlayer;
    co_await waitGame(1.5);
    show(robotPlayerCanvas);
    trackActivePlayer();
    zombieRetarget();
    UnHoking();
    m_formChanging = false;
}

// Companions let go of their target and pick up the new form by themselves.
void GameManager::UnHoking() {
    for (Object* companion : scene().findAllWithTag("CompanionAI")) companion->sendMessage("RemoveCurrentTarget");
}

void GameManager::TransformToRobot_multiplayer_effect() { formChangeUnavailable(); }
void GameManager::TransformToFlyingCar() { formChangeUnavailable(); }
void GameManager::ThrottleInput(Ref<Slider>) { formChangeUnavailable(); }
void GameManager::ThrottleInput_2(float) { formChangeUnavailable(); }
void GameManager::transformToheli() { formChangeUnavailable(); }
void GameManager::HeliToRobot() { formChangeUnavailable(); }
void GameManager::TransformToDragon() { formChangeUnavailable(); }
void GameManager::DragonToRobot() { formChangeUnavailable(); }
void GameManager::siren_on_off(Ref<Object>) { formChangeUnavailable(); }
void GameManager::SwitchGun() { formChangeUnavailable(); }
void GameManager::PlayTransformAudio() { formChangeUnavailable(); }
void GameManager::PlayRoarSound() { formChangeUnavailable(); }
