/*
 * start() builds the scene through the engine fixture's load and points `ui`, `countdown` and the
 * two sound pointers at what it made. linkToData() gives the manager closures over `level`, so a
 * test sets numbers, counts and the reward there and later reads back the calls, revives and clock
 * restarts. Preferences that pick a mode can be set before start(), because the constructor has
 * already removed the old ones. After that a test moves time on by running frames.
 */
#pragma once

// A gameplay scene cut down to the match flow: a manager object with
// UIManager, the panels it shows, two sound sources, and a level link onto
// plain test data instead of a level manager.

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

// Outlives the scene: a second start() replaces the objects it builds, but numbers, counts, calls
// and the counters stay as they were, so a test that loops over scenes has to clear what it
// compares.
struct LevelData {
    std::map<std::string, platform::Ref<platform::Object>> objects;
    std::map<std::string, int> numbers;
    std::map<LevelSet, int> counts;
    std::vector<std::string> calls;
    int reward = 500;
    int clockRestarts = 0;
    int revives = 0;
};

class MatchTest : public EngineTest {
protected:
    // Removes the keys so that values stored by an earlier test can't pick the mode or level. This
    // happens once per test, not per start(), so a test that loops over variants resets the flags
    // itself.
    MatchTest() {
        kits::AdService::setAvailable(true);
        for (const char* key : {"mode_is", "ZombieMode", "TitanMode", "NewOpenWorld", "CurrentLevel", "UnlockedLevels",
                                "UnlockedLevels_Zombie", "UnlockedLevels_Titan", "selected_truck_level_is",
                                "UnlockedLevels_truck", "selected_point_level_is", "UnlockedLevels_point", "player_coins"}) {
            platform::Prefs::deleteKey(key);
        }
    }

    // Builds and loads the scene; `extra` adds to it before the load ends.
    void start(std::function<void(platform::Scene&)> extra = {}) {
        // `extra` is captured by value, so the builder doesn't depend on start()'s own argument
        // staying alive.
        load([this, extra](platform::Scene& s) {
            using namespace platform;
            Object& manager = s.createObject("Manager");
            ui = &manager.addComponent<UIManager>();
            ui->link = linkToData();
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
                Object& b = s.createObject(name, ui->WinDialouge.get());
                b.setActive(false);
                ui->levelendbuttons.emplace_back(&b);
            }
            // Next is the same object as levelendbuttons[0], and index 1 is the replay button.
            // Both are children of the win panel, so activeSelf() can be true while shown() is
            // still false.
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
            // One canvas starts shown and the other hidden, so a test can tell restoring the
            // earlier state from simply showing both.
            level.objects["bikeCanvas"]->setActive(false);
            if (extra) extra(s);
        });
    }

    LevelLink linkToData() {
        LevelLink link;
        link.object = [this](std::string_view f) -> platform::Object* {
            auto it = level.objects.find(std::string(f));
            return it == level.objects.end() ? nullptr : it->second.get();
        };
        link.number = [this](std::string_view f, int fallback) {
            auto it = level.numbers.find(std::string(f));
            return it == level.numbers.end() ? fallback : it->second;
        };
        link.call = [this](std::string_view op) {
            level.calls.emplace_back(op);
            return true;
        };
        // A set with no entry gives 0, which means an unknown length, not a set without levels.
        link.levelCount = [this](LevelSet set) {
            auto it = level.counts.find(set);
            return it == level.counts.end() ? 0 : it->second;
        };
        link.reward = [this] { return level.reward; };
        link.restartClock = [this] { ++level.clockRestarts; };
        link.revivePlayer = [this] { ++level.revives; };
        return link;
    }

    // Takes 60 frames to a second and rounds to the nearest frame: 1.3 s runs 78 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    float timeScale() { return engine.time().timeScale(); }
    bool shown(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
    std::string coinText() { return ui->game_win_coins_text->text; }
    // Runs the win sequence to its end (the longest dance included).
    void winAndWait() {
        ui->GameOverUI(true, 3.0f);
        seconds(3.0 + 1.5 + 6.0 + 1.0 + 5.0 + 1.0 + 0.2);
    }

    LevelData level;
    // Plain pointers into the scene built last. Each start() sets them anew, so a copy taken
    // before another start() must not be used after it.
    UIManager* ui = nullptr;
    revivecontroller* countdown = nullptr;
    platform::AudioSource* engineSound = nullptr;
    platform::AudioSource* ignoredSound = nullptr;
};

}  // namespace mdtest
