// The fuel-can mission offered while the player rides.
#include <algorithm>
#include <string>

#include "level/game_manager.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {
// Fewer than the smallest target of 10, so finishing a mission depends on further calls to
// InstantiatePizzaCollectable.
constexpr int kCansAtOnce = 5;
// Largest offset on each axis: a player at x = 100 gets cans between -120 and 320.
constexpr float kCanSpread = 220.0f;
constexpr float kCanHeight = 9.0f;
// The offer text spells this amount out by hand, so change both together.
constexpr float kMissionReward = 1000.0f;
}  // namespace

void GameManager::StartCollectibleMissionsOnCarAvailed() { startSequence(offerCollectMission()); }

// The ride can end during the 15-second wait, so isRidingCar is read only afterwards. The target
// is drawn here, which means the offer has to come before InstantiateCollectables shows and uses
// it.
Sequence GameManager::offerCollectMission() {
    co_await waitGame(15.0);
    if (!isRidingCar || !inGameVehicleRiddingSubmissionInstructions) co_return;
    inGameVehicleRiddingSubmissionInstructions->setActive(true);
    targetGoodCollectables = scene().random().range(10, 20);
    if (missionInstructionText)
        missionInstructionText->text =
            "Collect " + std::to_string(targetGoodCollectables) + " Fuel cans to earn 1000 coins";
}

void GameManager::InstantiateCollectables() {
    if (submissionCollectedUIImage) submissionCollectedUIImage->setActive(true);
    // Vehicle type 1 has its own exit button at index 1; every other type shares index 0. The
    // button is hidden for the mission and returns on completion.
    const size_t rideOut = vehicleType == 1 ? 1 : 0;
    if (rideOut < rideOutUIButton.size() && rideOutUIButton[rideOut]) rideOutUIButton[rideOut]->setActive(false);
    if (goodCollectablesText)
        goodCollectablesText->text =
            std::to_string(numberOfGoodCollectables) + "/" + std::to_string(targetGoodCollectables);
    // Both flags must be set before the loop, because InstantiatePizzaCollectable places nothing
    // unless a mission is running.
    isMissionCompleted = false;
    collectMissionRunning = true;
    if (!activePlayer) return;
    const glm::vec3 at = activePlayer->transform().position();
    for (int i = 0; i < kCansAtOnce; ++i) InstantiatePizzaCollectable(at.x, at.y, at.z);
}

// The height passed in is ignored: cans appear at kCanHeight in world space, whatever the player's
// own height.
void GameManager::InstantiatePizzaCollectable(float x, float, float z) {
    if (isMissionCompleted || !collectMissionRunning) return;
    if (!pizzaTemplate) {
        Log::error("fuel cans: no can template to place");
        return;
    }
    Random& random = scene().random();
    const float dx = random.range(-kCanSpread, kCanSpread);
    const float dz = random.range(-kCanSpread, kCanSpread);
    Object& can = scene().spawn(*pizzaTemplate, {x + dx, kCanHeight, z + dz});
    collectables.emplace_back(&can);
}

// Also sweeps out references whose object is already gone, so the list does not collect dead
// entries.
void GameManager::RemoveCollectablesFromListOnDestroy(Ref<Object> can) {
    std::erase_if(collectables, [&](const Ref<Object>& c) { return !c || c.get() == can.get(); });
}

// A good can adds one and a bad one takes one away, so the count can fall. Only a good can
// completes the mission.
void GameManager::GoodCollectablesCount(bool isGoodObject) {
    // Cans left from an abandoned or finished mission pay nothing.
    if (!collectMissionRunning) return;
    numberOfGoodCollectables += isGoodObject ? 1 : -1;
    if (isGoodObject && numberOfGoodCollectables >= targetGoodCollectables) {
        if (missionCompleteIMGObject) missionCompleteIMGObject->setActive(true);
        isMissionCompleted = true;
        // Cleared before the payout and the clean-up, so any further can counted for this mission
        // returns at the top and the reward is paid once.
        collectMissionRunning = false;
        const float balance = PlayerPrefsManager::GetPlayerCoins() + kMissionReward;
        showCoins(balance);
        PlayerPrefsManager::SetPlayerCoins(balance);
        for (auto& c : collectables)
            if (c) scene().destroy(*c);
        collectables.clear();
        if (submissionCollectedUIImage) submissionCollectedUIImage->setActive(false);
        const size_t rideOut = vehicleType == 1 ? 1 : 0;
        if (rideOut < rideOutUIButton.size() && rideOutUIButton[rideOut]) rideOutUIButton[rideOut]->setActive(true);
    }
    if (goodCollectablesText)
        goodCollectablesText->text =
            std::to_string(numberOfGoodCollectables) + "/" + std::to_string(targetGoodCollectables);
}

void GameManager::CheckForCollectableAmount() { endCollectMission(); }

// Leaving the ride ends its mission and takes its cans out of the world.
void GameManager::endCollectMission() {
    // This also cancels an offer still waiting out its delay, since offerCollectMission checks the
    // flag when it resumes.
    isRidingCar = false;
    // InstantiateCollectables does not reset the count, so it has to be zeroed here for the next
    // ride to start at 0.
    numberOfGoodCollectables = 0;
    targetGoodCollectables = 0;
    collectMissionRunning = false;
    for (auto& c : collectables)
        if (c) scene().destroy(*c);
    collectables.clear();
}
