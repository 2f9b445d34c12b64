/*
 * Gives the match tests a small scene whose level is plain data. Constructing `MatchTest` clears
 * the saved keys; `start()` then builds the objects, links `DataLevel` to the `level` member and
 * fills the pointers the tests use. The flow asks `DataLevel`, which reads `LevelData` at the
 * moment of the call, so a test may change `level` after `start()` and the flow sees it. `level`
 * belongs to the test, not the scene: a second `start()` replaces the pointers and three of its
 * objects but keeps the numbers, counts and recorded calls.
 */
#pragma once

// A gameplay scene cut down to the match flow: a manager object with
// UIManager, the panels it shows, two sound sources, and beside the flow a
// level (`MatchLevel`) that answers from plain test data and records what
// the flow asks of it.

#include <map>
#include <string>
#include <vector>

#include "kits/ads/ad_service.h"
#include "match/revivecontroller.h"
#include "match/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace mdtest {

// The level's members under the level manager's field names.
struct LevelData {
    // An absent object reads as null and an absent number as 0, so a test sets only the entries it
    // cares about.
    std::map<std::string, platform::Ref<platform::Object>> objects;
    std::map<std::string, int> numbers;
    std::map<LevelList, int> counts;
    std::vector<std::string> calls;
    int reward = 500;
    int clockRestarts = 0;
    int revives = 0;
};

class DataLevel final : public platform::Behaviour, public MatchLevel {
public:
    // Must be set before the flow asks anything, since the methods use it without a null check;
    // `start()` does so as it adds the component.
    LevelData* data = nullptr;

    platform::Object* playerForm() const override { return object("activePlayer"); }
    bool gunDrawn() const override { return number("gun_is_activated") != 0; }
    platform::AudioSource* levelAudio() const override {
        platform::Object* o = object("myAudio");
        return o ? o->getComponent<platform::AudioSource>() : nullptr;
    }
    platform::Object* advertLoader() const override { return object("adsLoader"); }
    std::vector<platform::Object*> formCanvases() const override {
        // Entries can be null: `start()` makes no `dragonCanvas`, and none of the three `runHud()`
        // objects, so the flow gets lists with gaps.
        return {object("heliCanvas"), object("bikeCanvas"), object("dragonCanvas")};
    }
    std::vector<platform::Object*> runHud() const override {
        return {object("flyingCarCanvas"), object("robotPlayerCanvas"), object("vehiclePlayerCanvas")};
    }
    int playedLevel(LevelList list) const override {
        switch (list) {
            case LevelList::Multiplayer: return number("mulitpler_selected_level_is");
            case LevelList::Point: return number("levelNo_point");
            case LevelList::Truck: return number("levelNo_truck");
            // Career, Zombie and Titan share this number; the other lists have their own.
            default: return number("levelNo");
        }
    }
    int levelCount(LevelList list) const override {
        auto it = data->counts.find(list);
        return it == data->counts.end() ? 0 : it->second;
    }
    int levelReward() const override { return data->reward; }
    void play_victory_sounds() override { data->calls.emplace_back("play_victory_sounds"); }
    void stop_victory_sounds() override { data->calls.emplace_back("stop_victory_sounds"); }
    void reset_level_no() override { data->calls.emplace_back("reset_level_no"); }
    void RevivePlayer(float) override { ++data->revives; }
    void restartRunOutClock() override { ++data->clockRestarts; }

private:
    platform::Object* object(const std::string& field) const {
        // `find` rather than `[]`, which would add an empty entry on each miss.
        auto it = data->objects.find(field);
        return it == data->objects.end() ? nullptr : it->second.get();
    }
    int number(const std::string& field) const {
        auto it = data->numbers.find(field);
        return it == data->numbers.end() ? 0 : it->second;
    }
};

class MatchTest : public EngineTest {
protected:
    MatchTest() {
        kits::AdService::setAvailable(true);
        // Runs once per test, not per `start()`, so a test that loops over cases has to reset the
        // keys it changed.
        for (const char* key : {"mode_is", "ZombieMode", "TitanMode", "NewOpenWorld", "CurrentLevel", "UnlockedLevels",
                                "UnlockedLevels_Zombie", "UnlockedLevels_Titan", "selected_truck_level_is",
                                "UnlockedLevels_truck", "selected_point_level_is", "UnlockedLevels_point", "player_coins"}) {
            platform::Prefs::deleteKey(key);
        }
    }

    // Builds and loads the scene; `extra` adds to it before the load ends.
    void start(std::function<void(platform::Scene&)> extra = {}) {
        // `extra` is copied into the builder, so the builder does not depend on the parameter's
        // lifetime.
        load([this, extra](platform::Scene& s) {
            using namespace platform;
            Object& manager = s.createObject("Manager");
            manager.addComponent<DataLevel>().data = &level;
            ui = &manager.addComponent<UIManager>();
            auto panel = [&](const char* name) {
                Object& o = s.createObject(name);
                o.setActive(false);
                return Ref<Object>(&o);
            };
            ui->PauseDialouge = panel("Pause");
            ui->WinDialouge = panel("Win");
            ui->LoseDialouge = panel("Lose");
            ui->LoadingDialouge = panel("Loading");
            ui->RevivePanel = panel("Revive");
            countdown = &ui->RevivePanel->addComponent<revivecontroller>();
            countdown->TotalTime = 10.0f;
            Object& figure = s.createObject("Figure");
            countdown->countDown = Ref<Text>(&figure.addComponent<Text>());
            Object& coins = s.createObject("Coins");
            ui->game_win_coins_text = Ref<Text>(&coins.addComponent<Text>());
            for (const char* name : {"NextButton", "ReplayButton"}) {
                // Being a child of the win panel, a button can be active itself and still not be
                // shown while the panel is hidden.
                Object& b = s.createObject(name, ui->WinDialouge.get());
                b.setActive(false);
                ui->levelendbuttons.emplace_back(&b);
            }
            // `Next` and the first end button are one object; index 1 is the replay button.
            ui->Next = ui->levelendbuttons[0];
            for (int i = 0; i < 2; ++i) ui->gemsAnim.push_back(panel("Gem"));
            Object& player = s.createObject("Player");
            level.objects["activePlayer"] = Ref<Object>(&player);
            engineSound = &player.addComponent<AudioSource>();
            Object& ignored = s.createObject("Announcer");
            ignored.setTag("Ignore");
            ignoredSound = &ignored.addComponent<AudioSource>();
            for (const char* canvas : {"heliCanvas", "bikeCanvas"}) {
                Object& c = s.createObject(canvas);
                level.objects[canvas] = Ref<Object>(&c);
            }
            // One canvas visible and one hidden lets a test tell what a pause hid from what was
            // hidden already.
            level.objects["bikeCanvas"]->setActive(false);
            if (extra) extra(s);
        });
    }

    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one: 2.1 seconds gives 126.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    float timeScale() { return engine.time().timeScale(); }
    bool shown(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
    std::string coinText() { return ui->game_win_coins_text->text; }
    // Runs the win sequence to its end (the longest dance included).
    void winAndWait() {
        ui->GameOverUI(true, 3.0f);
        // The first 3.0 is the delay passed above; the whole sum is 17.7 seconds, or 1062 frames.
        seconds(3.0 + 1.5 + 6.0 + 1.0 + 5.0 + 1.0 + 0.2);
    }

    LevelData level;
    // These point into the current scene and are set by `start()`; do not keep copies across
    // another `start()`.
    UIManager* ui = nullptr;
    revivecontroller* countdown = nullptr;
    platform::AudioSource* engineSound = nullptr;
    platform::AudioSource* ignoredSound = nullptr;
};

}  // namespace mdtest
