// The player's form changes: each is a short staged show on the game clock
// (it halts with a pause), after which the new form, its camera and its HUD
// take over, the minimap follows it and enemies and companions retarget.
#include <cmath>
#include <string>

#include "kits/aircraft/aircraft.h"
#include "kits/car/car.h"
#include "kits/minimap/minimap.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/weapon_switch.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/rotateme.h"
#include "level/vehicle_audio_off.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "vehicles/plane_controller.h"
#include "vehicles/follow_target_camera.h"

using namespace platform;

namespace {

// Indexed by skin, in step with kToRobot: entry i of each names the animation played on the
// transformation model of skin i. A skin needs an entry in both, and kSkins is the bound checked
// before either is read.
constexpr const char* kToCar[] = {"Robot2Limo", "RobotToBugati", "RobotToTruck"};
constexpr const char* kToRobot[] = {"Limo2Robot", "BugatiToRobot", "TruckToRobot"};
constexpr int kSkins = 3;
constexpr float kFlyingCameraHeight = 3.0f;
constexpr float kFarthestFlyingCamera = 23.0f;
constexpr float kCameraStep = 0.1f;
constexpr float kPullBackThrottle = 0.3f;
// Kept below kPullBackThrottle, so the throttle set at take-off does not by itself start pulling
// the camera back.
constexpr float kTakeOffThrottle = 0.25f;
constexpr float kChangeVolume = 0.4f;

// Reads the saved choice afresh on every call. Any current player other than 0 uses the second
// player's skin. The staged sequences take the skin as an argument instead, so the model they hide
// after a wait is the one that was shown before it.
int skinIndex() {
    return progress::keys::currentPlayer.get() == 0 ? progress::keys::player_1_selected_skin_is.get()
                                                    : progress::keys::player_2_selected_skin_is.get();
}

template <typename T>
void enableOn(Object& o, bool enabled) {
    if (auto* c = o.getComponent<T>()) c->setEnabled(enabled);
}

// Heading in degrees about the vertical axis, taken from the forward vector alone so that pitch
// and roll drop out. Facing +z gives 0, and facing +x gives atan2(1, 0), which is 90.
float yawOf(const Object& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

Object* cameraIn(const Ref<Object>& group) {
    if (!group) return nullptr;
    auto* camera = group->getComponentInChildren<Camera>(true);
    return camera ? &camera->object() : nullptr;
}

}  // namespace

// The order matters. The three flags are asked first, and the helicopter and the dragon, which
// have no flag of their own, are told by activePlayer only once all the flags are down. A change
// into either must therefore clear robotPlayerActive as well as set activePlayer.
GameManager::Form GameManager::currentForm() const {
    if (robotPlayerActive) return Form::Robot;
    if (flyingCarActive) return Form::FlyingCar;
    if (vehiclePlayerActive) return Form::Car;
    if (activePlayer && activePlayer == heliPlayer) return Form::Helicopter;
    if (activePlayer && activePlayer == dragonPlayer) return Form::Dragon;
    return Form::Other;
}

bool GameManager::mayChange(std::initializer_list<Form> from) const {
    // The starters set m_formChanging and the last step of each sequence clears it. A new sequence
    // that ends without clearing it would block all later form changes.
    if (m_formChanging) return false;
    const Form now = currentForm();
    for (Form f : from)
        if (f == now) return true;
    return false;
}

bool GameManager::handOverBegun() const { return winReported || (lossReported && isOpenWorld()); }

// Only the showing is held back. Callers still record the canvas as activeCanvas, so the
// bookkeeping of the current form stays right even when the HUD remains hidden.
void GameManager::showHud(const Ref<Object>& canvas) {
    if (!handOverBegun()) setActive(canvas, true);
}

// Bounded by the cars in the scene rather than by kSkins, so a null result means this skin has no
// car and the caller has to give up the change.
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

// Call it after activePlayer points to the new form, so that listeners that look up the player
// find the form that is now out.
void GameManager::zombieRetarget() {
    if (mode_is == progress::kCareer && progress::zombieMode()) TargetFinder.raise();
}

// Hides the old form but leaves the three references as they are. Call it before they are pointed
// at the new form, or the new form is hidden instead. Callers also rely on activePlayer still
// naming the old form afterwards, to read its position.
void GameManager::handOverForm() {
    setActive(activePlayer, false);
    setActive(activeCamera, false);
    setActive(activeCanvas, false);
}

void GameManager::unequip() {
    if (!robotPlayer) return;
    if (auto* motor = robotPlayer->getComponent<kits::CharacterMotor>()) motor->setEquipped(false);
}

void GameManager::vehicleAudio(bool on) { vehicle_audio_off::switchAll(scene(), on); }

// Only selects the clip and does not start it. A skin without a clip leaves the previous one in
// place.
void GameManager::sirenClip(int skin) {
    if (siren_audio_source && skin >= 0 && skin < kSkins && skin < static_cast<int>(sirens_sound.size()))
        siren_audio_source->clip = sirens_sound[static_cast<size_t>(skin)];
}

// Makes the robot the current form but does not show its canvas, because the callers differ: the
// car change shows it after a further wait, the flying forms at once, and the end of a race not at
// all.
void GameManager::robotTakesOver() {
    setActive(robotPlayerCamera, true);
    setActive(robotPlayer, true);
    // The crosshair comes back only if the motor still counts the gun as drawn. The changes out of
    // the robot form lower it through unequip.
    if (robotPlayer && Crosshair_obj) {
        if (auto* motor = robotPlayer->getComponent<kits::CharacterMotor>(); motor && motor->isEquipped)
            setActive(Crosshair_obj, true);
    }
    activeCamera = robotPlayerCamera;
    activeCanvas = robotPlayerCanvas;
    activePlayer = robotPlayer;
}

// Children 3 and 4 of the robot stick out of the dragon's burst, so they
// hide while it plays.
void GameManager::showRobotParts(bool shown) {
    if (!robotPlayer) return;
    setActive(robotPlayer->child(3), shown);
    setActive(robotPlayer->child(4), shown);
}

void GameManager::particleBurst() {
    if (!hidingParticle) return;
    // The burst is detached from the robot first, because the robot is hidden during the change
    // while the burst has to go on playing. particleReturn hangs it back on the robot once it has
    // had time to play.
    hidingParticle->setParent(nullptr, true);
    hidingParticle->setActive(true);
    if (auto* burst = hidingParticle->getComponent<ParticleSystem>()) burst->play();
}

void GameManager::particleReturn() {
    if (hidingParticle && robotPlayer) hidingParticle->setParent(robotPlayer.get(), true);
}

// The car's road set-up or its flight set-up; the wings open as it lifts.
void GameManager::setFlight(Object& car, bool flying) {
    // Nearly every switch below takes either flying or its opposite, so a call with false undoes a
    // call with true. Keep new switches paired in the same way, or a landed car keeps part of its
    // flight set-up.
    enableOn<kits::CarController>(car, !flying);
    setActive(car.findChild("CarShoot/particlesEmmission"), flying);
    setActive(car.findChild("CarShoot/trails"), flying);
    if (auto* body = car.getComponent<Rigidbody>()) body->useGravity = !flying;
    if (auto* audio = car.getComponent<kits::AircraftAudio>()) {
        audio->setEnabled(flying);
        if (audio->engineSource) audio->engineSource->setEnabled(flying);
        if (audio->windSource) audio->windSource->setEnabled(flying);
    }
    if (Object* flyup = car.findChild("flyup")) enableOn<AudioSource>(*flyup, flying);
    enableOn<kits::ObjectResetter>(car, flying);
    // The car's own flight controller flies it; the kit's aircraft stays
    // off (its sounds still follow the throttle and the speed).
    enableOn<kits::AircraftUserControl>(car, false);
    enableOn<kits::AircraftController>(car, false);
    enableOn<PlaneController>(car, flying);
    if (auto* wheels = car.getComponent<rotateme>()) flying ? wheels->StartFlying() : wheels->stopFlying();
    Object* frame = car.child(0);
    // The frame is switched on for flight and left on after landing. Only its first child, set at
    // the end, follows the flight state both ways.
    if (flying) setActive(frame, true);
    if (auto* anim = car.getComponent<Animator>()) {
        // Enabled in both directions, since landing has an animation of its own to play.
        anim->setEnabled(true);
        anim->play(flying ? "wings" : "wingsClose");
    }
    setActive(frame ? frame->child(0) : nullptr, flying);
}

void GameManager::placeRobotAndModel(int skin, bool toRobot) {
    // Takes the place of the form being left, so it has to run while activePlayer still names that
    // form, and activePlayer and robotPlayer must not be null. The robot is moved even for a skin
    // that has no model.
    const glm::vec3 at = activePlayer->transform().position();
    robotPlayer->transform().setPosition(at);
    if (skin < 0 || skin >= kSkins) return;
    if (Object* model = transformationModel(skin)) {
        model->transform().setPosition(at);
        model->setActive(true);
        if (auto* anim = model->getComponent<Animator>()) anim->play(toRobot ? kToRobot[skin] : kToCar[skin]);
    }
}

// ---- robot and car -----------------------------------------------------------

void GameManager::TransformToCar() {
    if (!mayChange({Form::Robot, Form::FlyingCar})) return;
    Object* car = selectedCar();
    if (!car || !robotPlayer) {
        Log::error("form change: no car for skin " + std::to_string(skinIndex()));
        return;
    }
    // Read before the flags below are changed, since it decides between the two paths: a landing,
    // where the car is already there and only its set-up changes, and the full show from the
    // robot.
    const bool fromRobot = robotPlayerActive;
    const int s = skinIndex();
    spawnFlying = false;
    sirenClip(s);
    unequip();
    setActive(siren_btn, true);
    // The flags name the new form at once, while the show is still running. Until it ends,
    // m_formChanging is what keeps a second change from starting on a half-finished one.
    robotPlayerActive = false;
    vehiclePlayerActive = true;
    flyingCarActive = false;

    if (!fromRobot) {
        setActive(activeCanvas, false);
        activeCanvas = vehiclePlayerCanvas;
        setFlight(*car, false);
        // Zero means that no flight has saved a road height yet, so there is nothing to restore.
        if (car_camera && m_roadCameraHeight > 0.0f) car_camera->height = m_roadCameraHeight;
        activePlayer = Ref<Object>(car);
        m_formChanging = true;
        startSequence(vehicleCar());
        trackActivePlayer();
        vehicleAudio(true);
        UnHoking();
        setActive(flyingCarCanvas, false);
        return;
    }

    setActive(LCarRideOut, false);
    handOverForm();
    // The robot is hidden by now, but its transform still tells where it stood. Only its yaw goes
    // to the car, so the car starts level even if the robot was tilted.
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
        // The car starts above the robot's position, by 3 for skin 2 and by 1 for the others: with
        // the robot at height 2, skin 2 starts at 5 and skin 0 at 3.
        car->transform().setPosition(at + glm::vec3(0.0f, s == 2 ? 3.0f : 1.0f, 0.0f));
    }
    setActive(flyingCarCanvas, false);
    // activePlayer is still the robot here, so the map stays on the spot of the change. The
    // sequence makes the car the active player after its first wait and aims the map again at its
    // end.
    trackActivePlayer();
    m_formChanging = true;
    startSequence(robotToCarTransformation(Ref<Object>(car), s));
    vehicleAudio(true);
    UnHoking();
    setActive(flyingCarCanvas, false);
}

Sequence GameManager::robotToCarTransformation(Ref<Object> car, int skin) {
    unequip();
    // Two waits of one second: the first leaves the screen to the model's animation before the
    // real car replaces it, the second shows the car and its camera before the controls appear.
    // Another change is accepted after two seconds of game time.
    co_await waitGame(1.0);
    setActive(Crosshair_obj, false);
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
        // The camera gets its target before it is switched on, so it does not start out following
        // an earlier one.
        if (auto* follow = vehiclePlayerCamera->getComponent<kits::CarCamera>()) follow->target = car;
        vehiclePlayerCamera->setActive(true);
        activeCamera = vehiclePlayerCamera;
    }
    activeCanvas = vehiclePlayerCanvas;
    co_await waitGame(1.0);
    showHud(vehiclePlayerCanvas);
    trackActivePlayer();
    zombieRetarget();
    UnHoking();
    m_formChanging = false;
}

Sequence GameManager::vehicleCar() {
    // A landing has no model to show, so a single short wait before the road controls return is
    // enough.
    co_await waitGame(0.75);
    setActive(flyingCarCanvas, false);
    showHud(vehiclePlayerCanvas);
    m_formChanging = false;
}

void GameManager::TransformToRobot() {
    if (!mayChange({Form::Car, Form::FlyingCar}) || !activePlayer || !robotPlayer) return;
    const int s = skinIndex();
    // A car left in the air lands first, so it is a car the next time it comes.
    if (flyingCarActive) {
        // Has to come before the hand-over, while activePlayer is still the car.
        setFlight(*activePlayer, false);
        if (car_camera && m_roadCameraHeight > 0.0f) car_camera->height = m_roadCameraHeight;
    }
    if (siren_audio_source) siren_audio_source->stop();
    setActive(siren_btn, false);
    robotPlayerActive = true;
    vehiclePlayerActive = false;
    flyingCarActive = false;
    handOverForm();
    // Works after handOverForm because that leaves activePlayer naming the car, whose position the
    // robot and the model take over.
    placeRobotAndModel(s, true);
    m_formChanging = true;
    startSequence(carToRobotTransformation(s));
    trackActivePlayer();
    UnHoking();
}

Sequence GameManager::carToRobotTransformation(int skin) {
    // TransformToRobot has done this already, but CarToRobotTransformation can start this sequence
    // on its own, so the siren is silenced here too.
    if (siren_audio_source) siren_audio_source->stop();
    setActive(siren_btn, false);
    co_await waitGame(1.0);
    if (Object* model = transformationModel(skin)) model->setActive(false);
    robotTakesOver();
    co_await waitGame(1.5);
    showHud(robotPlayerCanvas);
    trackActivePlayer();
    zombieRetarget();
    UnHoking();
    m_formChanging = false;
}

// The race is over: the car turns back into the robot for the celebration,
// with no robot HUD and no enemies to retarget.
void GameManager::TransformToRobot_multiplayer_effect() {
    if (!mayChange({Form::Car}) || !robotPlayer) return;
    Object* car = selectedCar();
    if (!car) {
        Log::error("form change: no car for skin " + std::to_string(skinIndex()));
        return;
    }
    const int s = skinIndex();
    robotPlayerActive = true;
    vehiclePlayerActive = false;
    flyingCarActive = false;
    // The vehicle's camera, object and canvas are recorded as the current ones first, so that
    // handOverForm hides exactly these and placeRobotAndModel starts from the selected car.
    activeCamera = vehiclePlayerCamera;
    activePlayer = Ref<Object>(car);
    activeCanvas = vehiclePlayerCanvas;
    handOverForm();
    placeRobotAndModel(s, true);
    m_formChanging = true;
    startSequence(carToRobotTransformationMulti(s));
}

Sequence GameManager::carToRobotTransformationMulti(int skin) {
    if (siren_audio_source) siren_audio_source->stop();
    setActive(siren_btn, false);
    co_await waitGame(1.0);
    if (Object* model = transformationModel(skin)) model->setActive(false);
    setActive(robotPlayerCamera, true);
    setActive(robotPlayer, true);
    setActive(multiplayer_cam_confetti, true);
    robotTakesOver();
    co_await waitGame(1.5);
    trackActivePlayer();
    UnHoking();
    m_formChanging = false;
}

// ---- the flying car ------------------------------------------------------------

void GameManager::TransformToFlyingCar() {
    if (!mayChange({Form::Car}) || !activePlayer) return;
    vehicleAudio(false);
    spawnFlying = true;
    robotPlayerActive = false;
    vehiclePlayerActive = false;
    flyingCarActive = true;
    setActive(activeCanvas, false);
    if (vehiclePlayerCamera) {
        if (auto* follow = vehiclePlayerCamera->getComponent<kits::CarCamera>()) {
            // Saved before the flight height overwrites it, and only while nothing has been saved,
            // so later flights keep the first road height.
            if (m_roadCameraHeight <= 0.0f) m_roadCameraHeight = follow->height;
            follow->reset();
            follow->height = kFlyingCameraHeight;
        }
    }
    activeCanvas = flyingCarCanvas;
    setFlight(*activePlayer, true);
    m_formChanging = true;
    startSequence(flyingCar());
    // Tests mode_is as it stood on entry; it is read again from the saved mode only further down.
    // Taking off on a buzzer level marks the player as having flown and hides the warning.
    if (mode_is == progress::kCareer && isBuzzerLevel(levelNo)) {
        player_fly_or_not = true;
        setActive(warning_buzzer, false);
    }
    trackActivePlayer();
    mode_is = progress::storedMode();
    if (mode_is == progress::kPoint) {
        if (levelStats) levelStats->spawn_new_enemy1();
        else Log::warning("flying car: no level stats to call a new enemy from");
    }
    UnHoking();
}

Sequence GameManager::flyingCar() {
    co_await waitGame(1.0);
    // Set only after the wait, so the car rises for a second before the throttle takes its
    // take-off value and the flight controls appear.
    if (trottle_slider) trottle_slider->setValue(kTakeOffThrottle);
    showHud(flyingCarCanvas);
    m_formChanging = false;
}

void GameManager::ThrottleInput(Ref<Slider> slider) {
    // A null slider keeps the one already known, so callers without a slider at hand can still
    // apply its current value.
    if (slider) trottle_slider = slider;
    if (!flyingCarActive || !trottle_slider) return;
    const float value = trottle_slider->value;
    if (car_camera) {
        // Zero stands for not yet known. The resting distance is captured once, before the first
        // step changes it, and is what the camera later returns to.
        if (default_camera_distance == 0.0f) default_camera_distance = car_camera->distance;
        if (value > kPullBackThrottle) {
            // One step per call, not per second, so the camera's speed depends on how often this
            // is called. From a distance of 10 it takes about 130 calls above the pull-back
            // throttle to reach 23.
            if (car_camera->distance < kFarthestFlyingCamera) car_camera->distance += kCameraStep;
        } else if (car_camera->distance > default_camera_distance) {
            car_camera->distance -= kCameraStep;
        }
    }
    ThrottleInput_2(value);
}

void GameManager::ThrottleInput_2(float value) {
    // Checks the form again because it can be called directly, without going through
    // ThrottleInput.
    if (!flyingCarActive || !activePlayer) return;
    if (auto* plane = activePlayer->getComponent<PlaneController>()) plane->PlaneForward(value);
}

// ---- the helicopter and the dragon ------------------------------------------------

void GameManager::transformToheli() {
    if (!mayChange({Form::Robot}) || !heliPlayer || !robotPlayer) return;
    m_formChanging = true;
    particleBurst();
    PlayTransformAudio();
    setActive(robotPlayerCanvas, false);
    startSequence(transformToHeliWait());
}

Sequence GameManager::transformToHeliWait() {
    // Gives the burst half a second to cover the robot before the helicopter takes its place.
    // robotPlayerActive stays true until then.
    co_await waitGame(0.5);
    setActive(heliPlayer, true);
    unequip();
    // False only when this step was started on its own from another form. The helicopter is then
    // shown, but the current form keeps the controls.
    if (robotPlayerActive) {
        robotPlayerActive = false;
        showRobotParts(true);
        handOverForm();
        trackActivePlayer();
        setHeliPlayer();
        // The player already has the helicopter here. The wait lets the burst finish before it is
        // hung back on the robot, and it also holds off the next change until 2.5 seconds after
        // the start.
        co_await waitGame(2.0);
        particleReturn();
    }
    vehicleAudio(true);
    UnHoking();
    spawnFlying = true;
    m_formChanging = false;
}

void GameManager::setHeliPlayer() {
    // The caller has to make sure that both objects exist. Unlike the car, the helicopter takes
    // the robot's full rotation and not just its yaw.
    heliPlayer->transform().setPosition(robotPlayer->transform().position());
    heliPlayer->transform().setRotation(robotPlayer->transform().rotation());
    activePlayer = heliPlayer;
    if (heliCam) {
        heliCam->transform().setPosition(heliPlayer->transform().position());
        if (auto* follow = heliCam->getComponent<kits::CarCamera>()) {
            // The target is set before the reset, and likewise before the snap below, so that the
            // camera settles on the helicopter and not on what it followed before. The camera
            // object may carry either kind of follower.
            follow->target = heliPlayer;
            follow->reset();
        }
        if (auto* follow = heliCam->getComponent<FollowTargetCamera>()) {
            follow->Target = heliPlayer;
            follow->snap();
        }
        setActive(heliCam, true);
        activeCamera = heliCam;
    }
    setActive(heliObjects, true);
    setActive(heliPlayer, true);
    showHud(heliCanvas);
    activeCanvas = heliCanvas;
    trackActivePlayer();
    setActive(Crosshair_obj, false);
    zombieRetarget();
}

// Unlike the car's return there is no staged show: everything happens within this call, so
// m_formChanging is not needed. The robot takes the form's position but keeps the facing it had
// when it was left.
void GameManager::flyingFormToRobot(const Ref<Object>& form, const Ref<Object>& group) {
    robotPlayerActive = true;
    handOverForm();
    setActive(group, false);
    if (form) robotPlayer->transform().setPosition(form->transform().position());
    robotTakesOver();
    showHud(robotPlayerCanvas);
    trackActivePlayer();
    UnHoking();
    zombieRetarget();
}

void GameManager::HeliToRobot() {
    if (!mayChange({Form::Helicopter}) || !robotPlayer) return;
    flyingFormToRobot(heliPlayer, heliObjects);
}

void GameManager::TransformToDragon() {
    if (!mayChange({Form::Robot}) || !dragonPlayer || !robotPlayer) return;
    m_formChanging = true;
    particleBurst();
    PlayRoarSound();
    setActive(robotPlayerCanvas, false);
    showRobotParts(false);
    startSequence(transformToDragonWait());
}

Sequence GameManager::transformToDragonWait() {
    // The swap does not wait for the burst as the helicopter's does: robot and dragon change
    // places as soon as the sequence runs, and the waits come afterwards. From the robot they add
    // up to 1.5 seconds before another change is accepted.
    setActive(robotPlayer, false);
    setActive(robotPlayerCamera, false);
    setActive(dragonAnim, false);
    dragonPlayer->transform().setPosition(robotPlayer->transform().position());
    setActive(dragonPlayer, true);
    unequip();
    if (robotPlayerActive) {
        robotPlayerActive = false;
        showRobotParts(true);
        handOverForm();
        trackActivePlayer();
        setDragonPlayer();
        co_await waitGame(1.0);
        particleReturn();
    }
    vehicleAudio(true);
    UnHoking();
    co_await waitGame(0.5);
    spawnFlying = true;
    m_formChanging = false;
}

void GameManager::setDragonPlayer() {
    dragonPlayer->transform().setPosition(robotPlayer->transform().position());
    dragonPlayer->transform().setRotation(robotPlayer->transform().rotation());
    setActive(dragonPlayer, true);
    setActive(dragonObjects, true);
    activePlayer = dragonPlayer;
    // The rig that follows the dragon is the form's camera, whether it holds
    // the lens itself or carries it on a child.
    auto* follow = dragonObjects ? dragonObjects->getComponentInChildren<kits::CarCamera>(true) : nullptr;
    // Without a CarCamera in the group, a plain lens found there is used. With neither,
    // activeCamera is left unchanged.
    if (Object* camera = follow ? &follow->object() : cameraIn(dragonObjects)) {
        if (follow) {
            follow->target = dragonPlayer;
            follow->reset();
        }
        activeCamera = Ref<Object>(camera);
    }
    showHud(dragonCanvas);
    activeCanvas = dragonCanvas;
    trackActivePlayer();
    setActive(Crosshair_obj, false);
    zombieRetarget();
}

void GameManager::DragonToRobot() {
    if (!mayChange({Form::Dragon}) || !robotPlayer) return;
    flyingFormToRobot(dragonPlayer, dragonObjects);
    // Undoes the hiding done at the start of transformToDragonWait, so dragonAnim shows again
    // whenever the dragon is not the form out.
    setActive(dragonAnim, true);
}

// ---- shared steps -----------------------------------------------------------------

// Companions let go of their target and pick up the new form by themselves.
void GameManager::UnHoking() {
    for (Object* companion : scene().findAllWithTag("CompanionAI")) companion->sendMessage("RemoveCurrentTarget");
}

void GameManager::siren_on_off(Ref<Object> button) {
    Image* image = button ? button->getComponent<Image>() : nullptr;
    // Switching off only mutes the source, which goes on running unheard. Switching on also calls
    // play, because the source may have been stopped in the meantime by a change to the robot.
    if (siren_is_on_off) {
        siren_is_on_off = false;
        if (image) image->sprite = green_iamge;
        if (siren_audio_source) siren_audio_source->mute = true;
    } else {
        siren_is_on_off = true;
        if (siren_audio_source) siren_audio_source->play();
        if (image) image->sprite = red_iamge;
        if (siren_audio_source) siren_audio_source->mute = false;
    }
}

void GameManager::SwitchGun() {
    if (!activePlayer) return;
    // Only a form with a CharacterMotor can draw a gun, so in the others the button does nothing.
    auto* motor = activePlayer->getComponent<kits::CharacterMotor>();
    if (!motor) return;
    // With the gun lowered, a press draws the current weapon without moving on; only a drawn gun
    // cycles. With unlockedWepaons at 2 the order is 0, 1, 2, 0. The step from 0 to 1 does not
    // look at the unlocked count.
    if (motor->isEquipped) {
        if (currentWeapon == 0) currentWeapon = 1;
        else if (currentWeapon < unlockedWepaons) ++currentWeapon;
        else currentWeapon = 0;
    }
    if (auto* guns = activePlayer->getComponentInChildren<kits::WeaponSwitch>(true)) guns->switchTo(currentWeapon);
    setActive(ShootBtn, true);
    setActive(Crosshair_obj, true);
    gun_is_activated = true;
}

void GameManager::PlayTransformAudio() {
    if (transformationSourceNew && !transformationClip.empty()) transformationSourceNew->playOneShot(transformationClip);
}

void GameManager::PlayRoarSound() {
    if (dragonTransformSource && !roarClip.empty()) dragonTransformSource->playOneShot(roarClip, 1.0f);
    // Plays quieter, under the roar, which has full volume.
    if (transformationSourceNew && !transformationClip.empty())
        transformationSourceNew->playOneShot(transformationClip, kChangeVolume);
}

// ---- the steps on their own ----------------------------------------------------

// A step started on its own still marks a form change as running, so a tap
// that arrives meanwhile waits for it like it waits for the whole change.
void GameManager::RobotToCarTransformation() {
    // Skips mayChange and leaves the form flags alone, so the caller has to have the form in a
    // fitting state. If there is no selected car, the sequence still runs and swaps only the
    // camera and the HUD.
    m_formChanging = true;
    startSequence(robotToCarTransformation(Ref<Object>(selectedCar()), skinIndex()));
}

void GameManager::VehicleCar() {
    m_formChanging = true;
    startSequence(vehicleCar());
}

void GameManager::CarToRobotTransformation() {
    m_formChanging = true;
    startSequence(carToRobotTransformation(skinIndex()));
}

void GameManager::CarToRobotTransformation_multi() {
    m_formChanging = true;
    startSequence(carToRobotTransformationMulti(skinIndex()));
}

void GameManager::FlyingCar() {
    m_formChanging = true;
    startSequence(flyingCar());
}

void GameManager::TransformToheliWait() {
    // Checked here because the sequence uses both objects without testing them. Returning before
    // m_formChanging is set keeps a refused call from blocking later changes.
    if (!heliPlayer || !robotPlayer) return;
    m_formChanging = true;
    startSequence(transformToHeliWait());
}

void GameManager::SetHeliPlayer() {
    // Takes effect at once with no waits, so there is no running change to mark.
    if (heliPlayer && robotPlayer) setHeliPlayer();
}

void GameManager::TransformToDragonWait() {
    if (!dragonPlayer || !robotPlayer) return;
    m_formChanging = true;
    startSequence(transformToDragonWait());
}

void GameManager::SetDragonPlayer() {
    if (dragonPlayer && robotPlayer) setDragonPlayer();
}
