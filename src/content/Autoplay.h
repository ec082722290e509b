// The game playing itself: a bot that looks at the scenes (which panel is shown, where its buttons
// are, where the player's animal and its prey stand) and answers with the input a player gives:
// pointer clicks on the widgets, typed text, the left stick, the run shoulder and the bite and attack
// keys, all fed into the input state. It never calls into the game's components.
//
// From a fresh installation it accepts the privacy policy, types a name, confirms the first skin,
// presses play, picks the current level in the level selection when one is shown, starts the hunt
// from the mission's objective panel and hunts the objective species. After a completion it goes on
// with Next (the game leads home by itself when there is no next mission in the scene, and the bot
// plays on from the menu); after a failure it restarts the mission. One line per finished mission.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace bf {

class GameObject;
class InputState;

// When the bot spends its coins on the animal's attribute upgrades.
enum class AutoplayBuys {
  OnLoss,    // after a lost mission, with coins for an upgrade: health, damage and defence in turn, six at most
  Never,     // never: the animal plays every level with its designed attributes
  Upgrades,  // as a player who shops would: after every mission, all four in turn, saving up for the next
};

// "never" and "upgrades" by their names (the command line's words); anything else is OnLoss.
AutoplayBuys AutoplayBuysNamed(std::string_view name);

struct AutoplayOptions {
  int missions = 1;                   // completed missions to play before the game is asked to quit
  int maxFailures = 20;               // failed missions in a row before the bot gives up (and asks to quit)
  int triesPerLevel = 3;              // losses in a row on one level before the bot plays others first
  AutoplayBuys buys = AutoplayBuys::OnLoss;
  std::string playerName = "Autoplay";
  std::function<void(const std::string&)> report;  // one line per finished mission; default stdout
  // When set (and frames are drawn), each screen of a first launch is saved there once, in order:
  // firstlaunch-01-splash.png, -02-consent, -03-name, -04-skin, -05-menu, -06-levels, -07-mission,
  // -08-hunt, -09-completed, -10-next.
  std::filesystem::path shots;
};

struct AutoplayMission {
  int level = -1;        // index in the level catalogue
  bool completed = false;
  float gameSeconds = 0; // game time from the start of the hunt to its end
  int coins = 0;         // the wallet afterwards
  int diamonds = 0;
  int animalLevel = 0;   // the played animal's level afterwards
  int healthLeft = 0;    // the player's health at the end, in percent of its maximum
  // The bites that the weakest opponent hunted in the mission takes from full health (0: none seen).
  int fewestBites = 0;
};

std::string FormatMissionLine(int number, const AutoplayMission& m);

class Autoplay : public Subsystem {
 public:
  Autoplay(Engine& engine, AutoplayOptions options);

  // Looks at the frame that just ran and feeds the next frame's input.
  void EndFrame() override;
  void SceneLoaded(Scene& scene) override;

  int completed() const { return completed_; }
  int failed() const { return failures_; }
  // All missions played (true) or given up (more than maxFailures in a row); either way quit was asked.
  bool finished() const { return finished_; }
  bool succeeded() const { return finished_ && completed_ >= options_.missions; }

 private:
  void Menu();
  void LevelSelection(GameObject* panel);
  void Shop(GameObject* panel);
  // The level to start from the level selection: the current one, or, when every level is done or
  // the current one was lost too often in a row, an unlocked level played again.
  int TargetLevel();
  void Gameplay();
  void Hunt();
  void StopMoving();
  void Finish(bool completed);
  void StartShopping();
  // The attribute row (0 health to 3 speed) whose turn it is to be bought, passing over those at
  // their cap; -1 when every one is at its cap.
  int NextUpgrade() const;
  // Whether the wallet pays for it.
  bool CanBuyUpgrade() const;
  void Quit();

  // A press at the centre of the widget now and its release in the next frame, when the widget is
  // shown and on top at that point. False when it cannot be clicked (hidden or covered).
  bool Click(GameObject* widget);
  bool Click(GameObject* root, const char* path);
  void TapKey(int key);
  void Wait(float seconds) { wait_ = seconds; }
  // Saves the frame just drawn as the screen `name`, once, when screens are asked for.
  void Shot(int order, const char* name);

  Engine& engine_;
  AutoplayOptions options_;
  InputState* input_ = nullptr;
  float wait_ = 0.5f;         // real seconds before the next UI action
  bool typedName_ = false;
  float sceneClock_ = 0;      // real seconds since the scene loaded
  std::set<std::string> shotsTaken_;
  bool shopping_ = false;     // back in the menu after a loss, to buy upgrades
  int purchases_ = 0;
  int shopTurn_ = 0;          // the attribute whose turn it is to be bought (kept between visits)
  // The mission under way.
  bool hunting_ = false;
  bool outcomeSeen_ = false;
  AutoplayMission mission_;
  float healthSeen_ = 1;      // the player's health (share of its maximum) in the last frame of the hunt
  int completed_ = 0;
  int failures_ = 0;
  int lossesInARow_ = 0;      // on the level being played (reset when the bot turns to another)
  int failuresInARow_ = 0;
  int replayLevel_ = -1;      // the level to play again, while one is being chosen and started
  int replayCursor_ = 0;      // where the next level played again is looked for
  bool finished_ = false;
  // Steering.
  bool moving_ = false;
  float stuckClock_ = 0;
  Vector3 stuckFrom_{0, 0, 0};
  float dodge_ = 0;           // seconds left of a sideways step around an obstacle
  float dodgeSide_ = 1;
  std::vector<int> keysUp_;   // keys tapped this frame, released in the next
};

// Adds the bot to the engine (after the input state, which it needs).
Autoplay* InstallAutoplay(Engine& engine, AutoplayOptions options);

}  // namespace bf
