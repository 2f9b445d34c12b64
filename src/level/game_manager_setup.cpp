// Level set-up: reading the saved choices, activating the level of the mode,
// placing the robot, the opening sequence and the mission dialog.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "kits/ads/ad_service.h"
#include "kits/minimap/minimap.h"
#include "kits/car/car_camera.h"
#include "kits/racing/race_manager.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/third_person_camera.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio.h"
#include "platform/time.h"
#include "platform/ui/controls.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

// Sets a run up and starts it. onStart reads the stored mode, picks the robot and its camera, then
// runs the branch for that mode, which chooses the level, switches it on and puts the player in
// place; the map and the start event follow because they use what that branch left. The robot
// modes also call LevelAnims, which types the mission text; DeactiveMissionDialog later starts the
// clock and the enemies, and onFrame counts towards the warning buzzer. Multiplayer takes its own
// path with a car and a track, without the robot's set-up or the mission text.
constexpr const char* kOpenWorldWelcome =
    "Welcome to Open World Mode. Explore the city, and gain maximum points by killing the enemies. Buy yourself "
    "rides to chase the enemies faster. Good luck exploring hidden treasures.";

// A store may hold an index the levels do not reach (an older build, a
// hand-edited file): the run starts the nearest level there is and says so.
int validIndex(int index, size_t count, const progress::Key<int>& key) {
    // With no levels there is nothing to clamp to, since last would be -1 and std::clamp needs a
    // low bound no higher than the high one. The index comes back unchanged, so callers still have
    // to check the range, as entry does.
    if (count == 0) return index;
    const int last = static_cast<int>(count) - 1;
    // With 10 levels, a stored 14 starts level 9 and a stored -2 starts level 0.
    const int valid = std::clamp(index, 0, last);
    if (valid != index)
        Log::warning(std::string("level set-up: \"") + key.name() + "\" holds " + std::to_string(index) +
                     ", starting level " + std::to_string(valid));
    return valid;
}

// A level index as stored. A value of another type (a float written by hand,
// a text) reads as the nearest whole number, and says so.
int storedIndex(const progress::Key<int>& key) {
    // kNone comes back for a missing key and for a value that is not an int; present() then tells
    // the two apart. A missing key means the first level, without a warning.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int stored = key.getOr(kNone);
    if (stored != kNone) return stored;
    if (!key.present()) return 0;
    // NaN marks a value that is no float either: it fails isfinite and gives 0, while 2.6 gives 3.
    const float f = key.as<float>(std::numeric_limits<float>::quiet_NaN()).get();
    const int nearest = std::isfinite(f) ? static_cast<int>(std::lround(f)) : 0;
    Log::warning(std::string("level set-up: \"") + key.name() + "\" holds no whole number, reading " +
                 std::to_string(nearest));
    return nearest;
}

// Turns a bad index or an empty reference into null, so set-up can test one pointer instead of the
// range and the entry.
Object* entry(const std::vector<Ref<Object>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// The skin key of the robot body in use.
const progress::Key<int>& selectedSkinKey() {
    return PlayerPrefsManager::GetCurrentPlayer() == 0 ? progress::keys::player_1_selected_skin_is
                                                       : progress::keys::player_2_selected_skin_is;
}

void playPopup(Text* label) {
    if (!label) return;
    if (auto* clips = label->object().getComponent<ClipPlayer>(); clips && clips->hasClip("popup")) clips->play("popup");
}

}  // namespace

Ref<GameManager> GameManager::instance;

bool GameManager::isOpenWorld() { return progress::keys::NewOpenWorld.get() != 0; }

// Levels here count from 0, as levelNo does: 3 is the level the HUD shows as number 4.
bool GameManager::isBuzzerLevel(int level) {
    constexpr int kLevels[] = {3, 5, 8, 9, 11, 14, 16, 17, 19, 20};
    return std::find(std::begin(kLevels), std::end(kLevels), level) != std::end(kLevels);
}

void GameManager::onAwake() { instance = Ref<GameManager>(this); }

void GameManager::onStart() {
    const int storedMode = progress::storedMode();
    // A player whose object is not set leaves robotPlayer as it was. Multiplayer skips the choice,
    // since its branch below switches the robot off and uses a car.
    if (storedMode != progress::kMultiplayer) {
        const int player = PlayerPrefsManager::GetCurrentPlayer();
        if (player == 0 && Player1Obj) robotPlayer = Player1Obj;
        else if (player == 1 && Player2Obj) robotPlayer = Player2Obj;
    }
    // The viewpoint is the object that carries the ThirdPersonCamera, which can be a child of
    // robotPlayerCamera; the camera's root serves only when none is found.
    Ref<Object> view = robotPlayerCamera;
    if (robotPlayer && robotPlayerCamera) {
        if (auto* cam = robotPlayerCamera->getComponentInChildren<kits::ThirdPersonCamera>(true)) {
            cam->target = robotPlayer;
            view = Ref<Object>(&cam->object());
        }
    }
    // Whichever robot is chosen walks by its camera: forward on the keys and
    // sticks is where the player looks.
    for (const Ref<Object>& robot : {Player1Obj, Player2Obj, robotPlayer}) {
        if (!robot || !view) continue;
        if (auto* motor = robot->getComponent<kits::CharacterMotor>()) motor->viewpoint = view;
    }
    if (robotPlayer) robotPlayer->setActive(true);

    mode_is = storedMode;
    switch (mode_is) {
        case progress::kPoint:
            if (siren_btn) siren_btn->setActive(false);
            // A point level counts points, not objectives: its HUD shows only those.
            if (objectCount && objectCount->object().parent()) objectCount->object().parent()->setActive(false);
            unlockedWepaons = progress::keys::CurrentGun.get();
            currentWeapon = PlayerPrefsManager::GetRobotGun();
            levelNo_point = validIndex(storedIndex(progress::keys::selected_point_level_is), Levels_Point.size(),
                                       progress::keys::selected_point_level_is);
            showLevelNumber(levelNo_point);
            robotSetUp();
            SetLevelData_point();
            applySensitivity();
            break;
        case progress::kCareer:
            if (siren_btn) siren_btn->setActive(false);
            unlockedWepaons = progress::keys::CurrentGun.get();
            currentWeapon = PlayerPrefsManager::GetRobotGun();
            if (isOpenWorld()) {
                if (objectCount && objectCount->object().parent()) objectCount->object().parent()->setActive(false);
                if (level_number_text && level_number_text->object().parent())
                    level_number_text->object().parent()->setActive(false);
                if (LeaveMeAloneBtn) LeaveMeAloneBtn->setActive(true);
            } else {
                levelNo =
                    validIndex(storedIndex(progress::keys::CurrentLevel), Levels.size(), progress::keys::CurrentLevel);
                if (transform_button) {
                    if (auto* anim = transform_button->getComponent<Animator>()) {
                        // Level 2 stops the button's animation and the five listed levels run it;
                        // on any other level it stays as the scene has it.
                        if (levelNo == 2) anim->setEnabled(false);
                        else if (levelNo == 1 || levelNo == 3 || levelNo == 13 || levelNo == 24 || levelNo == 34)
                            anim->setEnabled(true);
                    } else {
                        Log::warning("GameManager: no Animator on \"" + transform_button->name() +
                                     "\" to draw the player to it");
                    }
                }
                showLevelNumber(levelNo);
            }
            robotSetUp();
            SetLevelData();
            applySensitivity();
            break;
        case progress::kTruck:
            if (siren_btn) siren_btn->setActive(false);
            unlockedWepaons = progress::keys::CurrentGun.get();
            levelNo_truck = validIndex(storedIndex(progress::keys::selected_truck_level_is), Levels_Truck.size(),
                                       progress::keys::selected_truck_level_is);
            showLevelNumber(levelNo_truck);
            robotSetUp();
            SetLevelData_Truck();
            // Waits for SetLevelData_Truck, which fills levelObj through takeRobotForm; called
            // earlier, the total would come from a list not yet filled.
            showObjectiveCount();
            applySensitivity();
            break;
        case progress::kMultiplayer:
            if (robotPlayer) robotPlayer->setActive(false);
            // robotSetUp is not called on this path, so myAudio and timerRef are not filled here;
            // StartTimer looks the Timer up itself when it needs it.
            multiplayer_mode_level_components_assing();
            break;
        default:
            Log::warning(std::string("level set-up: \"") + progress::keys::mode_is.name() + "\" holds " +
                         std::to_string(mode_is) + ", no mode to set up");
            break;
    }

    // Has to follow the mode's branch, which sets activePlayer and levelObj. The distance found
    // here replaces the 500 that the robot modes' level set-up wrote first.
    if (Map && activePlayer) {
        Map->setTarget(activePlayer.get());
        Map->setMaxRadarDistance(levelRadarDistance());
    }
    ApplyMats();
    ApplyCarMats();
    if (hidingParticle) particleInitialPos = hidingParticle;
    showCoins(PlayerPrefsManager::GetPlayerCoins());
    // Truck mode and an unknown mode give an empty text, and then no start event is sent.
    if (const std::string text = startEventText(); !text.empty())
        scene().engine().analytics().progressionEvent(ProgressionStatus::Start, text);
    if (progress::openWorldMode() && adsLoader) adsLoader->setActive(true);
    if (kits::AdService::exists()) kits::AdService::showBanner();
}

// The map's furthest range, scaled to the level: its longest leg (start to
// the first objective, then one objective to the next) with room to spare,
// so each objective fits on the map from where the last one was, up to
// 1000. Levels without objectives fight round the player.
float GameManager::levelRadarDistance() const {
    constexpr float kMost = 1000.0f;
    constexpr float kLeast = 150.0f;
    constexpr float kFightRange = 300.0f;
    constexpr float kSpare = 1.25f;
    if (levelObj.empty() || !activePlayer) return kFightRange;
    // The first leg starts at the player, so this must run once the player stands at the spawn
    // point.
    glm::vec3 from = activePlayer->transform().position();
    float longest = 0.0f;
    for (const auto& goal : levelObj) {
        if (!goal) continue;
        const glm::vec3 to = goal->transform().position();
        // Height is ignored, as only x and z are measured. With a longest leg of 400 the range is
        // 500; a leg of 80 gives 100 and is raised to 150, and one of 900 gives 1125 and is cut to
        // 1000.
        longest = std::max(longest, glm::length(glm::vec2(to.x - from.x, to.z - from.z)));
        from = to;
    }
    return std::clamp(longest * kSpare, kLeast, kMost);
}

std::string GameManager::startEventText() const {
    switch (progress::storedMode()) {
        case progress::kPoint:
            return "Point Mode Level " + std::to_string(levelNo_point) + "1 Start";
        case progress::kMultiplayer:
            return "Multiplayer Mode Level " + std::to_string(mulitpler_selected_level_is) + "1 Start";
        case progress::kCareer:
            if (progress::titanMode()) return "Titan Mode Level " + std::to_string(levelNo) + "1 Start";
            if (progress::openWorldMode()) return "open world Mode GamePlay Started";
            if (progress::zombieMode()) return "Zombie Mode Level " + std::to_string(levelNo) + "1 Start";
            return "Career Mode Level " + std::to_string(levelNo) + "1 Start";
        default:
            return {};
    }
}

void GameManager::robotSetUp() {
    robotPlayerActive = true;
    myAudio = Ref<AudioSource>(object().getComponent<AudioSource>());
    timerRef = Ref<Timer>(object().getComponent<Timer>());
    if (HealthSlider) HealthSlider->maxValue = kMaxHealth;
}

void GameManager::applySensitivity() {
    const float value = progress::keys::Senstivity.get();
    if (touchTrackPad) touchTrackPad->touchSmoothing = value;
    if (senstivitySlider) senstivitySlider->setValue(value);
}

void GameManager::showLevelNumber(int index) {
    if (level_number_text) level_number_text->text = "Level no " + std::to_string(index + 1);
}

void GameManager::showObjectiveCount() {
    if (!objectCount) return;
    objectCount->text = std::to_string(objectiveCount) + "/" + std::to_string(levelObj.size());
    playPopup(objectCount.get());
}

void GameManager::showCoins(float balance) {
    if (CashTxt) CashTxt->text = text::floatDefault(balance);
}

// Makes the given object the player of the run. activeCanvas is kept because returnFromKillZone
// switches it on again after a fall; a null place leaves the player where it stands.
void GameManager::placeActivePlayer(Object& player, const Object* at) {
    if (robotPlayerCanvas) {
        robotPlayerCanvas->setActive(true);
        activeCanvas = robotPlayerCanvas;
    }
    if (robotPlayerCamera) {
        robotPlayerCamera->setActive(true);
        activeCamera = robotPlayerCamera;
    }
    activePlayer = Ref<Object>(&player);
    if (at) {
        player.transform().setPosition(at->transform().position());
        player.transform().setRotation(at->transform().rotation());
    }
    player.setActive(true);
}

// Takes the active level's objectives and spawn points, and shows the first
// objective. A level without them is refused by the level data loader, so
// an empty list here is a scene built by hand.
void GameManager::takeRobotForm() {
    levelObj = levelStats ? levelStats->objectives : std::vector<Ref<Object>>{};
    spawnPoints = levelStats ? levelStats->spawnPoints : std::vector<Ref<Object>>{};
    activeObjective = Ref<Object>(entry(levelObj, objectiveCount));
    if (activeObjective) activeObjective->setActive(true);
}

void GameManager::SetLevelData() {
    if (Map) Map->setMaxRadarDistance(500.0f);
    const Object* start = nullptr;
    if (isOpenWorld()) {
        // This branch sets no activeLevel and no LevelStats, so the objective lists are left
        // alone; UpdateObjective returns before it would read them in open world.
        start = SpawnPointForOpenWorld.get();
        CurrentNoForEnemy = 0;
    } else {
        activeLevel = Ref<Object>(entry(Levels, levelNo));
        if (!activeLevel) {
            Log::error("level set-up: no career level object for index " + std::to_string(levelNo));
            // Leaving here places no player and starts no mission text; activePlayer stays as it
            // was, and onStart skips the map if it is empty.
            return;
        }
        activeLevel->setActive(true);
        levelStats = Ref<LevelStats>(activeLevel->getComponent<LevelStats>());
        if (levelStats) CurrentNoForEnemy = levelStats->M_Index;
        // takeRobotForm reads levelStats and fills spawnPoints, so it belongs after the one is set
        // and before the other is used for start.
        takeRobotForm();
        showObjectiveCount();
        start = entry(spawnPoints, 0);
    }
    if (robotPlayer) placeActivePlayer(*robotPlayer, start);
    LevelAnims();
}

void GameManager::SetLevelData_Truck() {
    if (Map) Map->setMaxRadarDistance(500.0f);
    activeLevel = Ref<Object>(entry(Levels_Truck, levelNo_truck));
    if (!activeLevel) {
        Log::error("level set-up: no truck level object for index " + std::to_string(levelNo_truck));
        return;
    }
    activeLevel->setActive(true);
    levelStats = Ref<LevelStats>(activeLevel->getComponent<LevelStats>());
    takeRobotForm();
    if (robotPlayer) placeActivePlayer(*robotPlayer, entry(spawnPoints, 0));
    LevelAnims();
}

void GameManager::SetLevelData_point() {
    if (Map) Map->setMaxRadarDistance(500.0f);
    activeLevel = Ref<Object>(entry(Levels_Point, levelNo_point));
    if (!activeLevel) {
        Log::error("level set-up: no point level object for index " + std::to_string(levelNo_point));
        return;
    }
    activeLevel->setActive(true);
    levelStats = Ref<LevelStats>(activeLevel->getComponent<LevelStats>());
    // Takes the spawn points without takeRobotForm, so a point level switches on no objective and
    // leaves levelObj alone.
    spawnPoints = levelStats ? levelStats->spawnPoints : std::vector<Ref<Object>>{};
    total_points_in_level = 0;
    if (levelStats) {
        const auto& table = levelStats->points_to_clear;
        // points_to_clear is indexed by the level, and a table shorter than the level list gives
        // its last entry: level 12 with 10 entries reads entry 9. An empty table returns the index
        // unchanged, so the range test that follows is still needed, and the total stays 0.
        const int index = validIndex(levelNo_point, table.size(), progress::keys::selected_point_level_is);
        if (index >= 0 && index < static_cast<int>(table.size())) total_points_in_level = table[static_cast<size_t>(index)];
    }
    total_gained_points = 0;
    if (points) points->text = "0/" + std::to_string(total_points_in_level);
    const Object* start = nullptr;
    // An empty list has nothing to draw, so start stays null and the robot is not moved. Otherwise
    // one of the points is picked at random: with 4, index 0 to 3.
    if (!spawnPoints.empty())
        start = spawnPoints[static_cast<size_t>(scene().random().range(0, static_cast<int>(spawnPoints.size())))].get();
    if (robotPlayer) placeActivePlayer(*robotPlayer, start);
    LevelAnims();
}

void GameManager::multiplayer_mode_level_components_assing() {
    // The tracks go off first so that only the chosen one is active; levelReward later finds the
    // played track by that.
    for (auto& env : multiplayer_env)
        if (env) env->setActive(false);
    mulitpler_selected_level_is =
        validIndex(storedIndex(progress::keys::selected_multi_level_is), multiplayer_env.size(),
                   progress::keys::selected_multi_level_is);
    showLevelNumber(mulitpler_selected_level_is);
    Object* env = entry(multiplayer_env, mulitpler_selected_level_is);
    if (env) {
        env->setActive(true);
        // The track's children are read by position: 0 holds the path and 1 the grid. Changing
        // their order in the scene would hand race_manager the wrong containers.
        Object* path = env->child(0);
        Object* grid = env->child(1);
        if (path) path->setActive(true);
        if (grid) grid->setActive(true);
        if (race_manager) {
            race_manager->setPathContainer(path);
            race_manager->setSpawnPointContainer(grid);
        }
    } else {
        Log::error("level set-up: no multiplayer track for index " + std::to_string(mulitpler_selected_level_is));
    }
    const progress::Key<int>& skinKey = selectedSkinKey();
    // The robot's skin choice also picks the car, clamped to the cars there are: skin 6 with 4
    // cars gives car 3.
    const int skin = validIndex(skinKey.get(), vehiclePlayer.size(), skinKey);
    Object* car = entry(vehiclePlayer, skin);
    if (car) {
        activePlayer = Ref<Object>(car);
        car->setActive(true);
        vehiclePlayerActive = true;
    }
    if (vehiclePlayerCamera) {
        vehiclePlayerCamera->setActive(true);
        activeCamera = vehiclePlayerCamera;
    }
    for (auto& go : multiplayer_GO)
        if (go) go->setActive(true);
    // The grid is filled from the racers out on the track, so the race starts
    // once the player's car and the rivals are; the camera then sits behind
    // the car where the grid put it.
    if (env && race_manager) race_manager->startRace();
    if (vehiclePlayerCamera) {
        if (auto* follow = vehiclePlayerCamera->getComponent<kits::CarCamera>()) {
            follow->target = Ref<Object>(car);
            follow->reset();
        }
    }
}

void GameManager::reset_level_no() {
    if (!level_number_text) return;
    switch (mode_is) {
        case progress::kTruck:
            showLevelNumber(progress::keys::selected_truck_level_is.get());
            break;
        case progress::kMultiplayer:
            showLevelNumber(progress::keys::selected_multi_level_is.get());
            break;
        case progress::kCareer:
            showLevelNumber(PlayerPrefsManager::GetCurrentLevel());
            break;
        default:
            break;
    }
}

void GameManager::ChangeSenstivity(float value) {
    if (touchTrackPad) touchTrackPad->touchSmoothing = value;
    progress::keys::Senstivity.set(value);
}

void GameManager::LevelAnims() { startSequence(levelAnims()); }

Sequence GameManager::levelAnims() {
    // The stored level decides, open world included: a player new to the
    // game meets the stick's hint in whichever career run comes first.
    const bool firstLevel = mode_is == progress::kCareer && PlayerPrefsManager::GetCurrentLevel() == 0;
    if (firstLevel && joystickRegion) joystickRegion->setActive(false);
    if (pauseButton) pauseButton->setActive(true);
    co_await nextFrame();
    if (firstLevel && joystickRegion) {
        joystickRegion->setActive(true);
        if (Object* hint = joystickRegion->child(1)) hint->setActive(true);
    }
    std::string instruction;
    if (isOpenWorld()) instruction = kOpenWorldWelcome;
    else if (levelStats) instruction = levelStats->missionText;
    Typer(instruction);
}

// The text is passed by value and moved into the sequence, which outlives this call; a reference
// would point at a string already gone.
void GameManager::Typer(std::string instruction) { startSequence(typer(std::move(instruction))); }

// Each character is due a fixed interval after the one before, counted from
// when typing began, so the pace holds whatever the frame rate rounds a
// single wait up to.
Sequence GameManager::typer(std::string instruction) {
    if (missionInstructionBox) missionInstructionBox->setActive(true);
    const Time& clock = scene().time();
    double due = clock.realTime() + kTypeInterval;
    // Real-time waits do not depend on the time scale, which DeactiveMissionDialog sets back to 1
    // when the dialog is closed.
    co_await waitReal(kTypeInterval);
    for (char c : instruction) {
        Text* label = isOpenWorld() ? OpenWorldText.get() : missionText.get();
        if (label) {
            if (auto* click = label->object().getComponent<AudioSource>()) click->play();
            label->text += c;
        }
        // The wait is what remains until due: with an interval of, say, 0.05 and a wake-up 0.02
        // late, the next wait is 0.03. More than an interval late gives 0 instead of a negative
        // wait, and the text catches up.
        due += kTypeInterval;
        co_await waitReal(std::max(0.0, due - clock.realTime()));
    }
}

void GameManager::DeactiveMissionDialog() {
    if (missionInstructionBox) missionInstructionBox->setActive(false);
    scene().time().setTimeScale(1.0f);
    // StartLevel must come first: it sets targetTime, which StartTimer hands to the Timer. Open
    // world starts no clock here.
    if (!isOpenWorld()) {
        StartLevel();
        StartTimer();
    }
    spawnEnemies = true;
}

void GameManager::StartLevel() {
    if (levelStats) targetTime = levelStats->time_;
}

void GameManager::StartTimer() {
    // robotSetUp normally fills timerRef; this looks it up when that has not happened, and no
    // Timer at all means no clock starts.
    if (!timerRef) timerRef = Ref<Timer>(object().getComponent<Timer>());
    if (timerRef) timerRef->StartTimer(targetTime);
}

void GameManager::on_vehicle_controls() {
    if (generalUI) generalUI->setActive(true);
    if (vehiclePlayerCanvas) vehiclePlayerCanvas->setActive(true);
}

void GameManager::on_vehicle_controls_complete() {
    if (generalUI) generalUI->setActive(false);
    if (vehiclePlayerCanvas) vehiclePlayerCanvas->setActive(false);
}

void GameManager::LeaveMeAlone() {
    Object* mark = LeaveMeAloneBtn ? LeaveMeAloneBtn->child(1) : nullptr;
    // Each press flips the state. The flag and the mark change before the event is raised, so
    // listeners that read spawnEnemies see the new value.
    if (spawnEnemies) {
        spawnEnemies = false;
        if (mark) mark->setActive(true);
        TargetRemover.raise();
    } else {
        spawnEnemies = true;
        if (mark) mark->setActive(false);
        TargetFinderOpen.raise();
    }
}

void GameManager::onFrame(const Frame&) {
    // Counting goes on only while these tests pass. buzzer ends it after one warning, and
    // player_fly_or_not holds the count where it is without resetting it.
    if (mode_is != progress::kCareer || !isBuzzerLevel(levelNo) || isOpenWorld() || buzzer || player_fly_or_not) return;
    // Counts frames, not seconds, so the delay depends on the frame rate: the same count takes
    // twice as long at 30 frames a second as at 60.
    ++counter_for_buzzer;
    if (counter_for_buzzer < kBuzzerFrame) return;
    buzzer = true;
    if (warning_buzzer) warning_buzzer->setActive(true);
    if (buzzer_audio_source) buzzer_audio_source->playOneShot(warning_buzzer_sound);
}
