// The player's form changes. The level plays in the form set-up gives it
// (the robot, or the car in a race); the staged changes between forms come
// with the form switcher, and until then each button says so in the log.
#include "level/game_manager.h"

using namespace platform;

void GameManager::formChangeUnavailable() {
    if (m_formChangeLogged) return;
    m_formChangeLogged = true;
    Log::warning("form change not available yet");
}

void GameManager::TransformToCar() { formChangeUnavailable(); }
void GameManager::TransformToRobot() { formChangeUnavailable(); }
void GameManager::TransformToRobot_multiplayer_effect() { formChangeUnavailable(); }
void GameManager::TransformToFlyingCar() { formChangeUnavailable(); }
void GameManager::ThrottleInput(Ref<Slider>) { formChangeUnavailable(); }
void GameManager::ThrottleInput_2(float) { formChangeUnavailable(); }
void GameManager::transformToheli() { formChangeUnavailable(); }
void GameManager::HeliToRobot() { formChangeUnavailable(); }
void GameManager::TransformToDragon() { formChangeUnavailable(); }
void GameManager::DragonToRobot() { formChangeUnavailable(); }
void GameManager::UnHoking() { formChangeUnavailable(); }
void GameManager::siren_on_off(Ref<Object>) { formChangeUnavailable(); }
void GameManager::SwitchGun() { formChangeUnavailable(); }
void GameManager::PlayTransformAudio() { formChangeUnavailable(); }
void GameManager::PlayRoarSound() { formChangeUnavailable(); }
