#pragma once

#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "match/hand_over.h"
#include "platform/platform.h"
#include "progress/game_modes.h"

namespace platform {
class AudioSource;
class TouchPad;
}  // namespace platform
namespace kits {
class Minimap;
class RaceManager;
class CarCamera;
}  // namespace kits

class LevelStats;
class ShakeObject;
class SuperPowerScript;
class Timer;

// The level manager of the gameplay scene: sets the level up from the saved
// choices, keeps the player's form, health, objectives and points, gates the
// enemies and hands the outcome of the run to the match flow.
class GameManager final : public platform::Behaviour, public MatchLevel {
public:
    static platform::Ref<GameManager> instance;

    static constexpr float kMaxHealth = 500.0f;
    static constexpr int kKillBonus = 200;
    static constexpr int kBuzzerFrame = 1201;
    static constexpr float kTypeInterval = 0.04f;
    static constexpr float kWinDelay = 3.0f;
    static constexpr float kDeathDelay = 2.0f;

    // ---- mode and level selection -------------------------------------
    int mode_is = -1;
    int levelNo = 0;
    int levelNo_truck = 0;
    int levelNo_point = 0;
    int mulitpler_selected_level_is = 0;
    std::vector<platform::Ref<platform::Object>> Levels;
    std::vector<platform::Ref<platform::Object>> Levels_Truck;
    std::vector<platform::Ref<platform::Object>> Levels_Point;
    platform::Ref<platform::Object> activeLevel;
    platform::Ref<LevelStats> levelStats;
    std::vector<platform::Ref<platform::Object>> levelObj;
    std::vector<platform::Ref<platform::Object>> spawnPoints;
    int objectiveCount = 0;
    platform::Ref<platform::Object> activeObjective;
    platform::Ref<platform::Object> SpawnPointForOpenWorld;
    int CurrentNoForEnemy = 0;

    // ---- player, cameras and HUD roots ---------------------------------
    platform::Ref<platform::Object> robotPlayer;
    platform::Ref<platform::Object> Player1Obj;
    platform::Ref<platform::Object> Player2Obj;
    platform::Ref<platform::Object> robotPlayerCamera;
    platform::Ref<platform::Object> robotPlayerCanvas;
    std::vector<platform::Ref<platform::Object>> vehiclePlayer;
    platform::Ref<platform::Object> vehiclePlayerCamera;
    platform::Ref<platform::Object> vehiclePlayerCanvas;
    platform::Ref<platform::Object> activePlayer;
    platform::Ref<platform::Object> activeCamera;
    platform::Ref<platform::Object> activeCanvas;
    bool robotPlayerActive = false;
    bool vehiclePlayerActive = false;
    bool flyingCarActive = false;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<Timer> timerRef;

    // ---- HUD -------------------------------------------------------------
    platform::Ref<platform::Text> level_number_text;
    platform::Ref<platform::Text> objectCount;
    platform::Ref<platform::Text> points;
    platform::Ref<platform::Text> CashTxt;
    platform::Ref<platform::Slider> HealthSlider;
    platform::Ref<platform::Text> healthPercent;
    platform::Ref<platform::Object> pauseButton;
    platform::Ref<platform::Object> joystickRegion;
    platform::Ref<platform::Object> missionInstructionBox;
    platform::Ref<platform::Text> missionText;
    platform::Ref<platform::Text> OpenWorldText;
    platform::Ref<platform::Object> missiondialogforlevelcomeltetimer;
    platform::Ref<platform::Object> transform_button;
    platform::Ref<platform::Object> siren_btn;
    platform::Ref<platform::Object> LeaveMeAloneBtn;
    platform::Ref<platform::Object> adsLoader;
    platform::Ref<platform::TouchPad> touchTrackPad;
    platform::Ref<platform::Slider> senstivitySlider;
    platform::Ref<kits::Minimap> Map;

    // ---- multiplayer -----------------------------------------------------
    std::vector<platform::Ref<platform::Object>> multiplayer_env;
    std::vector<platform::Ref<platform::Object>> multiplayer_GO;
    platform::Ref<kits::RaceManager> race_manager;
    platform::Ref<platform::Object> generalUI;
    platform::Ref<platform::Object> multiplayer_new_screen;
    platform::Ref<platform::Text> rank_text;
    platform::Ref<platform::Object> multiplayer_cam_confetti;

    // ---- forms -----------------------------------------------------------
    std::vector<platform::Ref<platform::Object>> transformations;
    platform::Ref<platform::Object> flyingCarCanvas;
    platform::Ref<kits::CarCamera> car_camera;
    float default_camera_distance = 0.0f;
    platform::Ref<platform::Slider> trottle_slider;
    platform::Ref<platform::Object> bikeCanvas;
    platform::Ref<platform::Object> heliCanvas;
    platform::Ref<platform::Object> dragonCanvas;
    platform::Ref<platform::Object> playerBike;
    platform::Ref<platform::Object> heliPlayer;
    platform::Ref<platform::Object> heliObjects;
    platform::Ref<platform::Object> heliCam;
    platform::Ref<platform::Object> dragonPlayer;
    platform::Ref<platform::Object> dragonObjects;
    platform::Ref<platform::Object> dragonAnim;
    platform::Ref<platform::Object> hidingParticle;
    platform::Ref<platform::Object> particleInitialPos;
    platform::Ref<platform::AudioSource> transformationSourceNew;
    std::string transformationClip;
    platform::Ref<platform::AudioSource> dragonTransformSource;
    std::string roarClip;
    platform::Ref<platform::Object> LCarRideOut;
    std::vector<std::string> sirens_sound;
    platform::Ref<platform::AudioSource> siren_audio_source;
    bool siren_is_on_off = true;
    std::string red_iamge;
    std::string green_iamge;
    int currentWeapon = 0;
    int unlockedWepaons = 0;
    platform::Ref<platform::Object> ShootBtn;
    platform::Ref<platform::Object> Crosshair_obj;
    bool gun_is_activated = false;
    platform::Multicast<> TargetFinder;
    std::vector<platform::Ref<platform::Object>> NewEnemies;

    // ---- run state, health and points ------------------------------------
    bool gameOver = false;
    bool deadOnce = true;
    // The first outcome reported stands: once a win is handed over, no
    // later hit kills the player and no clock run-out loses the run.
    bool winReported = false;
    bool lossReported = false;
    float playerHealth = kMaxHealth;
    // The player died in a kill zone: the revive brings back the hidden
    // controls canvas and puts the form back at the level's start.
    bool killZoneDeath = false;
    const platform::Template* blast = nullptr;
    platform::Ref<platform::Object> BloodPanel;
    float targetTime = 0.0f;
    int total_points_in_level = 0;
    int total_gained_points = 0;
    platform::Ref<platform::Object> KillTxtObj;
    std::vector<std::string> winAud;
    platform::Ref<platform::AudioSource> win_audio_source;
    platform::Ref<platform::Object> DontHarmCivilians;
    platform::Ref<platform::Image> img;

    // ---- the fuel-can mission of a ride ----------------------------------
    bool isRidingCar = false;
    int vehicleType = 0;
    int targetGoodCollectables = 0;
    int numberOfGoodCollectables = 0;
    bool isMissionCompleted = false;
    std::vector<platform::Ref<platform::Object>> collectables;
    const platform::Template* pizzaTemplate = nullptr;
    platform::Ref<platform::Object> inGameVehicleRiddingSubmissionInstructions;
    platform::Ref<platform::Text> missionInstructionText;
    platform::Ref<platform::Object> submissionCollectedUIImage;
    platform::Ref<platform::Text> goodCollectablesText;
    platform::Ref<platform::Object> missionCompleteIMGObject;
    std::vector<platform::Ref<platform::Object>> rideOutUIButton;
    // A mission is running: accepted and neither completed nor abandoned.
    bool collectMissionRunning = false;

    // ---- enemy gates and the warning buzzer -------------------------------
    bool spawnEnemies = false;
    bool spawnFlying = false;
    int totalEnemiesSpawned = 0;
    platform::Multicast<> TargetFinderOpen;
    platform::Multicast<> TargetRemover;
    int counter_for_buzzer = -1;
    bool buzzer = false;
    bool player_fly_or_not = false;
    platform::Ref<platform::Object> warning_buzzer;
    std::string warning_buzzer_sound;
    platform::Ref<platform::AudioSource> buzzer_audio_source;

    // ---- set-up ------------------------------------------------------------
    void SetLevelData();
    void SetLevelData_Truck();
    void SetLevelData_point();
    void multiplayer_mode_level_components_assing();
    void ApplyMats();
    void ApplyCarMats();
    void reset_level_no() override;
    void ChangeSenstivity(float value);
    void LevelAnims();
    void Typer(std::string instruction);
    void DeactiveMissionDialog();
    void StartLevel();
    void StartTimer();
    void on_vehicle_controls();
    void on_vehicle_controls_complete();
    // The progression text the run reports as it starts; empty for none.
    std::string startEventText() const;
    static bool isOpenWorld();
    // The career levels that sound the warning when the player stays grounded.
    static bool isBuzzerLevel(int level);

    // ---- skins ---------------------------------------------------------------
    // A material set is one colour per slot of the renderers it paints; a
    // renderer is a model's root, whose slots are its parts' mesh renderers
    // in scene order.
    using MaterialSet = std::vector<glm::vec4>;
    MaterialSet RobotOneSkin1, RobotOneSkin2, RobotOneSkin3, RobotOneSkin4;
    MaterialSet RobotTwoSkin1, RobotTwoSkin2, RobotTwoSkin3, RobotThreeSkin1;
    MaterialSet RobotThreeSkin2, RobotThreeSkin3, CarOneSkin1, CarOneSkin2;
    MaterialSet CarOneSkin3Army, CarTwoSkin1, CarTwoSkin2, CarThreeSkin1;
    MaterialSet CarThreeSkin2, CarOneWingsSkin1, CarOneWingsSkin2, CarOneWingsSkin3;
    MaterialSet CarOneAirlinerSkin1, CarOneAirlinerSkin2, CarOneAirlinerSkin3, CarOneGunSkin1;
    MaterialSet CarOneGunSkin2, CarOneGunSkin3, CarTwoWingsSkin1, CarTwoWingsSkin2;
    MaterialSet CarTwoWingsSkin3, CarTwoAirlinerSkin1, CarTwoAirlinerSkin2, CarTwoAirlinerSkin3;
    MaterialSet CarTwoGunSkin1, CarTwoGunSkin2, CarTwoGunSkin3, CarThreeWingsSkin1;
    MaterialSet CarThreeWingsSkin2, CarThreeWingsSkin3, CarThreeAirlinerSkin1, CarThreeAirlinerSkin2;
    MaterialSet CarThreeAirlinerSkin3, CarThreeGunSkin1, CarThreeGunSkin2, CarThreeGunSkin3;
    platform::Ref<platform::Object> Robot, Robot2, BikeRobot;
    platform::Ref<platform::Object> BikeRobot2, CarRobot, CarRobot2;
    platform::Ref<platform::Object> TransformationRobotSkinnedMesh1, TransformationRobotSkinnedMesh2, TransformationRobotSkinnedMesh3;
    platform::Ref<platform::Object> TransformationRobotSkinnedMeshHead1, TransformationRobotSkinnedMeshHead2, TransformationRobotSkinnedMeshHead3;
    platform::Ref<platform::Object> CarOneMeshRender, CarTwoMeshRender, CarThreeMeshRender;
    platform::Ref<platform::Object> TransformationCarMesh1, TransformationCarMesh2, TransformationCarMesh3;
    std::vector<platform::Ref<platform::Object>> wings_right_left;
    std::vector<platform::Ref<platform::Object>> wings_airliner;
    std::vector<platform::Ref<platform::Object>> guns;
    std::vector<platform::Ref<platform::Object>> guns_skin;
    MaterialSet mat;

    void set_skins_of_players();
    // The set names of the skin tables, by "MyRobotTex" and "MyCarTex"; null past them.
    static const char* robotSkinSetFor(int tex);
    static const char* carSkinSetFor(int tex);
    // The set field of that name; null for a name no set has.
    MaterialSet* skinSetField(std::string_view name);
    // A renderer's slots, and painting them: a set paints the slots both have.
    static MaterialSet materialsOf(const platform::Object& renderer);
    static void applySet(platform::Object& renderer, const MaterialSet& set);

    // ---- forms ---------------------------------------------------------------
    void TransformToCar();
    void TransformToRobot();
    void TransformToRobot_multiplayer_effect();
    void TransformToFlyingCar();
    void ThrottleInput(platform::Ref<platform::Slider> slider);
    void ThrottleInput_2(float value);
    void transformToheli();
    void HeliToRobot();
    void TransformToDragon();
    void DragonToRobot();
    void UnHoking();
    void siren_on_off(platform::Ref<platform::Object> button);
    void SwitchGun();
    void PlayTransformAudio();
    void PlayRoarSound();
    // The timed steps of the form changes, each also reachable on its own by a
    // delayed call or a script; they act on the current skin's car and models.
    void RobotToCarTransformation();
    void VehicleCar();
    void CarToRobotTransformation();
    void CarToRobotTransformation_multi();
    void FlyingCar();
    void TransformToheliWait();
    void SetHeliPlayer();
    void TransformToDragonWait();
    void SetDragonPlayer();

    // ---- objectives, points, health -------------------------------------------
    void UpdateObjective();
    void update_points(int points_to_add);
    void ReducePlayerHealth(float damage);
    void InitPlayerHealthText();
    void RevivePlayer(float h) override;
    void ApplyBloodEffect();
    void OffBlood();
    void OffKillObj();
    void DontHarm();
    void DisbaleDontHarm();
    void DisablePointer(platform::Ref<platform::Image> pointer);
    void FadeStart();
    void FadeImage(bool fadeAway);
    void play_victory_sounds() override;
    void play_victory_sounds_multi();
    void stop_victory_sounds() override;
    void multiplayer_race_end(int rank);
    void off_multiplayer_race_end();
    // The clock ran out: the run is lost at once.
    void TimeUp();
    // Which winAud entry a win plays, for a list of `count` clips: uniformly
    // among the entries between the first (the multiplayer one) and the
    // last, or the best one there is in a shorter list; -1 for none.
    static int victoryClipIndex(int count, platform::Random& random);

    // ---- the fuel-can mission ---------------------------------------------------
    void StartCollectibleMissionsOnCarAvailed();
    void InstantiateCollectables();
    void InstantiatePizzaCollectable(float x, float y, float z);
    void RemoveCollectablesFromListOnDestroy(platform::Ref<platform::Object> can);
    void GoodCollectablesCount(bool isGoodObject);
    void CheckForCollectableAmount();

    // ---- enemy gates -------------------------------------------------------------
    void LeaveMeAlone();

    // ---- what the match flow reads and asks at the end of a run -----------------
    platform::Object* playerForm() const override;
    bool gunDrawn() const override { return gun_is_activated; }
    platform::AudioSource* levelAudio() const override;
    platform::Object* advertLoader() const override { return adsLoader.get(); }
    std::vector<platform::Object*> formCanvases() const override;
    std::vector<platform::Object*> runHud() const override;
    int playedLevel(LevelList list) const override;
    int levelCount(LevelList list) const override;
    // The active level's reward; a race pays from the track being raced.
    int levelReward() const override;
    void restartRunOutClock() override;

    // ---- the robot's moves ----------------------------------------------------------
    // The robot camera's shake, on the child that carries its lens.
    platform::Ref<ShakeObject> cameraShake;
    static constexpr float kShakePower = 2.0f;
    static constexpr float kShakeTime = 0.5f;
    // HUD entry points: each sets its animator flag on the robot for one
    // frame (a press plays its move once) with the gun lowered; in any
    // other form they do nothing. Registered as "FlyingKick",
    // "SuperSonicMode", "GroundSpikes" and "MagicBall".
    void FlyingKick(bool value);
    void superSonicMode(bool value);
    void GroundSpikes(bool value);
    void MagicBall(bool value);
    void OnStomp();
    void OnThrow();
    void ShakeCamera();
    // The robot's moves when the robot is the form out; null otherwise.
    SuperPowerScript* activePowers() const;

protected:
    void onAwake() override;
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void robotSetUp();
    void applySensitivity();
    void showLevelNumber(int index);
    void showObjectiveCount();
    float levelRadarDistance() const;
    void placeActivePlayer(platform::Object& player, const platform::Object* at);
    // Where the level put the player at its start; null for none.
    const platform::Object* levelStart() const;
    void returnFromKillZone();
    void takeRobotForm();
    void win();
    void lose(float delay);
    void handOver(bool won, float delay);
    void showCoins(float balance);
    void endCollectMission();
    // The form the player is in, as the form flags and activePlayer tell it.
    enum class Form { Robot, Car, FlyingCar, Helicopter, Dragon, Other };
    Form currentForm() const;
    // A change may start only from its own forms and never while another
    // change's staged show is still waiting.
    bool mayChange(std::initializer_list<Form> from) const;
    // Once the run's end has taken the screen (a win, or an open-world loss,
    // whose end hides the HUD), a form change still finishing shows no HUD.
    bool handOverBegun() const;
    void showHud(const platform::Ref<platform::Object>& canvas);
    platform::Object* selectedCar() const;
    platform::Object* transformationModel(int skin) const;
    void trackActivePlayer();
    void zombieRetarget();
    void handOverForm();
    void unequip();
    void vehicleAudio(bool on);
    void sirenClip(int skin);
    void robotTakesOver();
    void showRobotParts(bool shown);
    void particleBurst();
    void particleReturn();
    void setFlight(platform::Object& car, bool flying);
    void placeRobotAndModel(int skin, bool toRobot);
    void setHeliPlayer();
    void setDragonPlayer();
    void flyingFormToRobot(const platform::Ref<platform::Object>& form, const platform::Ref<platform::Object>& group);
    platform::Sequence robotToCarTransformation(platform::Ref<platform::Object> car, int skin);
    platform::Sequence carToRobotTransformation(int skin);
    platform::Sequence carToRobotTransformationMulti(int skin);
    platform::Sequence vehicleCar();
    platform::Sequence flyingCar();
    platform::Sequence transformToHeliWait();
    platform::Sequence transformToDragonWait();
    platform::Sequence levelAnims();
    platform::Sequence typer(std::string instruction);
    platform::Sequence disablePointerAfter(platform::Ref<platform::Image> pointer);
    platform::Sequence fade(bool fadeAway);
    platform::Sequence offerCollectMission();
    void startMove(const char* flag, bool value);
    platform::Sequence releaseMoveFlag(platform::Ref<platform::Object> player, std::string flag);
    bool m_formChanging = false;
    float m_roadCameraHeight = 0.0f;
};
