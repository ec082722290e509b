#include "content/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "levels/LevelButton.h"
#include "levels/LevelGrid.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace bf {
namespace {

constexpr float kUiPause = 0.35f;     // real seconds between two UI actions, so panels settle
constexpr float kRunBeyond = 5.0f;    // the animal runs while its prey is farther than this

bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }

GameObject* Under(GameObject* root, const char* path) {
  if (!root) return nullptr;
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

int StoredInt(const std::string& key) {
  PreferenceStore* store = PreferenceStore::current;
  return store ? store->GetInt(key) : 0;
}

using Attribute = AnimalCutomization::Attribute;
constexpr Attribute kAttributes[] = {Attribute::Health, Attribute::Damage, Attribute::Defence,
                                     Attribute::MovementSpeed};

// Whether the attribute has reached its cap for the player's animal (the one on the menu's stand,
// or the one in the mission).
bool AtCap(Attribute a) {
  PreferenceStore* store = PreferenceStore::current;
  int animal = 0;
  if (MainMenuManager* menu = MainMenuManager::Instance.get()) animal = menu->SpawnedCharacterIndex;
  else if (GameManager* gm = GameManager::Instance.get()) animal = gm->SpawnedCharacterIndex;
  if (!store) return false;
  const std::string key = IndexedKey(AnimalCutomization::UpgradeKey(a), animal);
  return !(store->GetFloat(key) < AnimalCutomization::UpgradeCap(a));
}

}  // namespace

AutoplayBuys AutoplayBuysNamed(std::string_view name) {
  if (name == "never") return AutoplayBuys::Never;
  if (name == "upgrades") return AutoplayBuys::Upgrades;
  return AutoplayBuys::OnLoss;
}

std::string FormatMissionLine(int number, const AutoplayMission& m) {
  return fmt::format(
      "mission {}: level {}, {}, game time {:.1f} s, coins {}, diamonds {}, animal level {}, health left {}%, "
      "fewest bites {}",
      number, m.level + 1, m.completed ? "completed" : "failed", m.gameSeconds, m.coins, m.diamonds, m.animalLevel,
      m.healthLeft, m.fewestBites);
}

Autoplay::Autoplay(Engine& engine, AutoplayOptions options) : engine_(engine), options_(std::move(options)) {
  input_ = engine_.GetSubsystem<InputState>();
  if (!options_.report) options_.report = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
}

Autoplay* InstallAutoplay(Engine& engine, AutoplayOptions options) {
  if (Autoplay* existing = engine.GetSubsystem<Autoplay>()) return existing;
  return engine.AddSubsystem(std::make_unique<Autoplay>(engine, std::move(options)));
}

void Autoplay::Shot(int order, const char* name) {
  if (options_.shots.empty() || wait_ > 0 || shotsTaken_.count(name)) return;
  RenderSystem* render = engine_.GetSubsystem<RenderSystem>();
  if (!render) return;
  shotsTaken_.insert(name);
  std::error_code ec;
  std::filesystem::create_directories(options_.shots, ec);
  const auto file = options_.shots / fmt::format("firstlaunch-{:02}-{}.png", order, name);
  std::string error;
  if (!render->SaveScreenshot(file, &error))
    engine_.log.Write(LogLevel::Error, fmt::format("Autoplay cannot save {}: {}", file.string(), error));
}

void Autoplay::SceneLoaded(Scene&) {
  sceneClock_ = 0;
  StopMoving();
  hunting_ = false;
  outcomeSeen_ = false;
  Wait(kUiPause);
}

void Autoplay::EndFrame() {
  if (!input_ || finished_) return;
  // Keys tapped in the last frame come up now.
  for (int k : keysUp_) input_->KeyUp(static_cast<KeyCode>(k));
  keysUp_.clear();
  wait_ -= engine_.time.unscaledDeltaTime;
  sceneClock_ += engine_.time.unscaledDeltaTime;
  // A full-screen advert covers everything; the host closes it (headless and autoplay alike).
  if (SdkRuntime* sdk = SdkRuntime::Find(); sdk && sdk->fullScreen()) {
    StopMoving();
    return;
  }
  switch (SceneManager::activeBuildIndex()) {
    case 1: Menu(); break;
    case 2: Gameplay(); break;
    default:  // the splash goes on by itself
      if (sceneClock_ > 1.0f) Shot(1, "splash");
      break;
  }
}

bool Autoplay::Click(GameObject* widget) {
  if (wait_ > 0 || !Shown(widget) || !widget->rectTransform()) return false;
  EventSystem* ui = EventSystem::current();
  if (!ui) return false;
  ui->UpdateLayout();
  const Vector2 p = ui->ScreenRect(widget->rectTransform()).center();
  GameObject* top = ui->RaycastTop(p);
  if (!top || !top->transform()->IsChildOf(widget->transform())) return false;
  engine_.log.Write(LogLevel::Info, fmt::format("Autoplay presses {} at {:.0f},{:.0f}", widget->name(), p.x, p.y));
  input_->SetFeedDelay(0);
  input_->PointerMove(p);
  input_->PointerButton(0, true);
  input_->SetFeedDelay(1);
  input_->PointerButton(0, false);
  input_->SetFeedDelay(0);
  Wait(kUiPause);
  return true;
}

bool Autoplay::Click(GameObject* root, const char* path) { return Click(Under(root, path)); }

void Autoplay::TapKey(int key) {
  input_->KeyDown(static_cast<KeyCode>(key));
  keysUp_.push_back(key);
}

// --- menu ---

void Autoplay::Menu() {
  GameObject* canvas = GameObject::Find("MenuCanvas");
  if (!canvas || wait_ > 0) return;
  if (Shown(Under(canvas, "Overlays/LoadingScreen"))) return;
  if (Shown(Under(canvas, "Overlays/PrivacyPolicyPanel"))) {
    Shot(2, "consent");
    Click(canvas, "Overlays/PrivacyPolicyPanel/Box/Accept");
    return;
  }
  if (Shown(Under(canvas, "Overlays/PlayerNamePanel"))) {
    if (!typedName_) {
      if (Click(canvas, "Overlays/PlayerNamePanel/Box/PlayerName")) {
        input_->SetFeedDelay(2);  // after the field took the focus
        input_->Text(options_.playerName);
        input_->SetFeedDelay(0);
        typedName_ = true;
      }
      return;
    }
    Shot(3, "name");
    Click(canvas, "Overlays/PlayerNamePanel/Box/Confirm");
    return;
  }
  if (Shown(Under(canvas, "Screens/WolfTexturePanel"))) {
    Shot(4, "skin");
    Click(canvas, "Screens/WolfTexturePanel/Confirm");
    return;
  }
  for (GameObject* panel : {GameObject::Find("LevelSelection"), Under(canvas, "LevelSelection"),
                            Under(canvas, "Screens/LevelSelection"), Under(canvas, "Overlays/LevelSelection")})
    if (Shown(panel)) {
      LevelSelection(panel);
      return;
    }
  if (Shown(Under(canvas, "Overlays/ExitPanel"))) {
    Click(canvas, "Overlays/ExitPanel/Box/No");
    return;
  }
  if (Shown(Under(canvas, "Overlays/NoShopPanel"))) {
    Click(canvas, "Overlays/NoShopPanel/Box/Close");
    shopping_ = false;
    return;
  }
  if (Shown(Under(canvas, "Screens/CustomizePanel"))) {
    Shop(Under(canvas, "Screens/CustomizePanel"));
    return;
  }
  if (shopping_) {
    Click(canvas, "Screens/MainMenuPanels/Button1_CUSTOMISE");
    return;
  }
  Shot(5, "menu");
  Click(canvas, "Screens/MainMenuPanels/Button0_PLAY");
}

int Autoplay::NextUpgrade() const {
  const int rows = options_.buys == AutoplayBuys::Upgrades ? 4 : 3;  // after a loss: not the speed
  for (int k = 0; k < rows; ++k) {
    const int row = (shopTurn_ + k) % rows;
    if (!AtCap(kAttributes[row])) return row;
  }
  return -1;
}

bool Autoplay::CanBuyUpgrade() const {
  if (options_.buys == AutoplayBuys::Never) return false;
  const int next = NextUpgrade();
  return next >= 0 && GlobalValues::Coins >= AnimalCutomization::UpgradePrice(kAttributes[next]);
}

// Upgrades as a player would buy them, then back to the main menu: after a loss health, damage
// and defence in turn, six at most; a player who shops buys all four in turn while the wallet pays.
// The turn goes on from one visit to the next and passes over an attribute at its cap; when the
// wallet does not pay for the attribute whose turn it is, the bot saves up for it.
void Autoplay::Shop(GameObject* panel) {
  static constexpr const char* kRows[] = {"Panel/UpgradeView/Health/Buy", "Panel/UpgradeView/Damage/Buy",
                                          "Panel/UpgradeView/Defence/Buy", "Panel/UpgradeView/Movement/Buy"};
  const bool all = options_.buys == AutoplayBuys::Upgrades;
  const int pick = NextUpgrade();
  if (!shopping_ || (!all && purchases_ >= 6) || !CanBuyUpgrade()) {
    if (Click(panel, "Back")) shopping_ = false;
    return;
  }
  if (!Shown(Under(panel, "Panel/UpgradeView"))) {
    Click(panel, "Panel/UpgradeTab");
    return;
  }
  if (Click(panel, kRows[pick])) {
    engine_.log.Write(LogLevel::Info, "Autoplay buys an upgrade");
    ++purchases_;
    shopTurn_ = pick + 1;
  }
}

int Autoplay::TargetLevel() {
  int count = 0;
  for (LevelManager* levels : FindObjectsOfType<LevelManager>())
    count = std::max(count, static_cast<int>(levels->_Levels.size()));
  const int current = GlobalValues::CurrentLevel;
  const bool stuck = lossesInARow_ >= options_.triesPerLevel;
  if (replayLevel_ < 0 && count > 0 && (current < 0 || current >= count || stuck)) {
    // As a player would: an earlier level again, then on through the ones after it.
    for (int k = 0; k < count && replayLevel_ < 0; ++k) {
      const int i = (replayCursor_ + k) % count;
      if (i != current && StoredInt(IndexedKey(GlobalValues::_Level, i)) != 0) replayLevel_ = i;
    }
    replayCursor_ = replayLevel_ + 1;
    lossesInARow_ = 0;
    if (replayLevel_ >= 0)
      engine_.log.Write(LogLevel::Info, fmt::format("Autoplay plays level {} again", replayLevel_ + 1));
  }
  return replayLevel_ >= 0 ? replayLevel_ : current;
}

void Autoplay::LevelSelection(GameObject* panel) {
  const int level = TargetLevel();
  const bool firstMode = level < LevelManager::kSecondModeFirstLevel;
  GameObject* page = Under(panel, firstMode ? "FirstMode" : "SecondMode");
  if (page && !Shown(page)) {
    Click(panel, firstMode ? "Mode1Tab" : "Mode2Tab");
    return;
  }
  GameObject* root = page ? page : panel;
  GameObject* race = Under(root, firstMode ? "ButtonRace" : "ButtonRace2");
  Button* start = race ? race->GetComponent<Button>() : nullptr;
  // The start button is armed once a level was picked: then it is pressed (when it is this one).
  if (start && start->IsInteractable() && GlobalValues::CurrentLevel == level) {
    Shot(6, "levels");
    Click(race);
    return;
  }
  // The level's button sits in the level's slot of the grid. Each menu scene has a level manager of
  // its own that made this scene's slots (the first one of the run keeps the catalogue, and its
  // slots went with the first menu), so the slot is looked for in every manager.
  GameObject* wanted = nullptr;
  for (LevelManager* levels : FindObjectsOfType<LevelManager>()) {
    LevelManager::Levels* record = levels->LevelAt(level);
    Transform* slot = record ? record->SpawnedPosition.get() : nullptr;
    if (!slot || !slot->IsChildOf(root->transform())) continue;
    for (Transform* child : slot->children())
      if (child->gameObject()->GetComponent<LevelButton>()) wanted = child->gameObject();
  }
  if (!wanted || wait_ > 0) return;
  // Off the visible part of the grid the press lands on something else: scroll towards it. The
  // grid's own rows tell the way (a hidden slot may still sit inside the view's rectangle).
  if (Click(wanted)) return;
  GameObject* grid = Under(root, "Grid");
  LevelGrid* rows = grid ? grid->GetComponent<LevelGrid>() : nullptr;
  Transform* slot = wanted->transform()->parent();
  if (!rows || !slot || rows->columns < 1) return;
  const int row = slot->GetSiblingIndex() / rows->columns;
  if (row < rows->firstRow()) {
    Click(root, "ScrollUp");
  } else if (row >= rows->firstRow() + rows->visibleRows()) {
    Click(root, "ScrollDown");
  }
}

// --- mission ---

void Autoplay::Gameplay() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  if (Shown(gm->LaodingGame.get())) {
    StopMoving();
    return;
  }
  if (hunting_) mission_.gameSeconds += engine_.time.deltaTime;
  GameObject* done = gm->CanvasGameCompleted.get();
  GameObject* failed = gm->CanvasGameFailed.get();
  if (Shown(done) || Shown(failed)) {
    StopMoving();
    if (!outcomeSeen_) {
      outcomeSeen_ = true;
      Finish(Shown(done));
      Wait(kUiPause * 3);  // let the player see the result in the window
      if (finished_) return;
    }
    // The outcome stays counted until the next hunt starts (the panel lingers for a frame).
    // A lost mission with coins to spend: home, upgrades, and the same level again.
    const bool shop = CanBuyUpgrade() && (Shown(failed) || options_.buys == AutoplayBuys::Upgrades);
    if (Shown(done) && shop) {
      if (Click(done, "Panel/HomeButton")) StartShopping();
    } else if (Shown(done)) {
      Shot(9, "completed");
      Click(done, "Panel/NextButton");
    } else if (shop || lossesInARow_ >= options_.triesPerLevel) {
      if (Click(failed, "Panel/HomeButton")) {
        if (shop) StartShopping();
      }
    } else {
      Click(failed, "Panel/RestartButton");
    }
    return;
  }
  if (Shown(gm->MissionObjectivePanel.get())) {
    StopMoving();
    if (wait_ <= 0) Shot(completed_ + failures_ == 0 ? 7 : 10, completed_ + failures_ == 0 ? "mission" : "next");
    if (Click(gm->MissionObjectivePanel.get(), "Panel/ContinueButton")) {
      replayLevel_ = -1;
      hunting_ = true;
      outcomeSeen_ = false;
      mission_ = {};
      healthSeen_ = 1;
      mission_.level = gm->mission.index;
    }
    return;
  }
  if (GameObject* pause = GameObject::Find("PauseCanvas"); Shown(pause)) {
    StopMoving();
    Click(pause, "Panel/ResumeButton");
    return;
  }
  if (gm->isFinished) {
    StopMoving();  // the victory pose; the completion screen follows
    return;
  }
  if (hunting_) {
    if (mission_.gameSeconds > 3.0f && completed_ + failures_ == 0) Shot(8, "hunt");
    Hunt();
  }
}

void Autoplay::Hunt() {
  GameObject* player = GameObject::FindWithTag("Player");
  AnimalController* animal = player ? player->GetComponent<AnimalController>() : nullptr;
  if (!animal || animal->isDead()) {
    StopMoving();
    return;
  }
  if (const Stat* health = animal->health()) healthSeen_ = health->fraction();
  const float dt = engine_.time.deltaTime;
  const Vector3 me = animal->transform()->position();

  // The species the level still asks for.
  std::vector<LevelManager::OpponentAnimal> wanted;
  if (const GameManager* gm = GameManager::Instance.get()) {
    const Mission& m = gm->mission;
    for (size_t i = 0; i < m.level.Opponents.size() && i < m.CurrentKill.size(); ++i)
      if (m.CurrentKill[i] < m.level.Opponents[i].NoOfKills) wanted.push_back(m.level.Opponents[i].Animal);
  }

  CreatureAI* prey = nullptr;
  float best = Mathf::Infinity;
  for (AI_Relation* r : FindObjectsOfType<AI_Relation>()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r->_Animal) == wanted.end()) continue;
    CreatureAI* ai = r->GetComponent<CreatureAI>();
    if (!ai || !ai->IsAlive() || !r->gameObject()->activeInHierarchy()) continue;
    if (animal->bite.damage > 0) {
      const int bites = static_cast<int>(std::ceil(ai->startingHealth / animal->bite.damage));
      if (mission_.fewestBites == 0 || bites < mission_.fewestBites) mission_.fewestBites = std::max(1, bites);
    }
    const float d = glm::length(Flat(ai->transform()->position() - me));
    if (d < best) best = d, prey = ai;
  }
  if (!prey) {
    StopMoving();
    return;
  }

  Vector3 to = Flat(prey->transform()->position() - me);
  const float reach = animal->radius + prey->radius + animal->bite.range * 0.8f;
  const float distance = glm::length(to);
  Vector3 heading = distance > 1e-3f ? to / distance : Vector3(animal->transform()->forward());

  // Stuck against a tree or a rock: step sideways for a moment.
  stuckClock_ += dt;
  if (stuckClock_ > 1.2f) {
    if (moving_ && distance > reach && glm::length(Flat(me - stuckFrom_)) < 0.4f) {
      dodge_ = 0.8f;
      dodgeSide_ = -dodgeSide_;
    }
    stuckClock_ = 0;
    stuckFrom_ = me;
  }
  if (dodge_ > 0) {
    dodge_ -= dt;
    heading = glm::normalize(heading + Vector3(heading.z, 0, -heading.x) * (2.0f * dodgeSide_));
  }

  // The stick is read relative to the view, as the player sees it.
  Vector3 forward = Vec3::forward;
  const Transform* view = animal->cameraTransform.get();
  if (!view)
    if (Camera* cam = Camera::main()) view = cam->transform();
  if (view) {
    Vector3 f = Flat(view->forward());
    if (glm::length(f) > 1e-3f) forward = glm::normalize(f);
  }
  const Vector3 right{forward.z, 0, -forward.x};
  Vector2 stick{glm::dot(heading, right), glm::dot(heading, forward)};
  const bool close = distance <= reach;
  const Vector3 facing = Vec3::Normalized(Flat(animal->transform()->forward()));
  const bool facingPrey = glm::dot(facing, heading) > 0.85f;
  // An attack turns the animal to the opponent in front (its lock-on cone), so within it a bite
  // lands whatever the last degrees of the turn.
  const bool preyInFront = glm::dot(facing, heading) > 0.55f;
  // In reach and facing the prey the animal stands and bites; a push of the stick turns it (kept
  // past the stick's dead zone on its larger axis, or the animal would stand and stare).
  if (close && facingPrey) stick *= 0.0f;
  else if (close) stick *= 0.45f / std::max(1e-3f, std::max(std::abs(stick.x), std::abs(stick.y)));
  input_->PadAxisValue(PadAxis::LeftX, stick.x);
  input_->PadAxisValue(PadAxis::LeftY, stick.y);
  if (distance > kRunBeyond) input_->KeyDown(KeyCode::LeftShift);
  else input_->KeyUp(KeyCode::LeftShift);
  moving_ = glm::length(stick) > 0.1f;

  // One attack at a time: a special attack (keys 1 to 5) whose button is ready, else a bite. A press
  // while an attack runs would only start the button's cool-down.
  if (distance <= reach + 0.3f && preyInFront && !animal->currentAttack()) {
    int key = static_cast<int>(KeyCode::F);
    const auto& buttons = GameManager::Instance->AttackButton;
    for (size_t slot = 0; slot < buttons.size() && slot < 5; ++slot) {
      GameObject* b = buttons[slot].get();
      Button* button = b ? b->GetComponent<Button>() : nullptr;
      if (Shown(b) && button && button->IsInteractable()) {
        key = static_cast<int>(KeyCode::Alpha1) + static_cast<int>(slot);
        break;
      }
    }
    TapKey(key);
  }
}

void Autoplay::StartShopping() {
  shopping_ = true;
  purchases_ = 0;
}

void Autoplay::StopMoving() {
  if (!input_) return;
  if (moving_ || input_->padAxis(PadAxis::LeftX) != 0 || input_->padAxis(PadAxis::LeftY) != 0) {
    input_->PadAxisValue(PadAxis::LeftX, 0);
    input_->PadAxisValue(PadAxis::LeftY, 0);
  }
  input_->KeyUp(KeyCode::LeftShift);
  moving_ = false;
}

void Autoplay::Finish(bool completed) {
  hunting_ = false;
  mission_.completed = completed;
  mission_.coins = GlobalValues::Coins;
  mission_.diamonds = GlobalValues::Diamonds;
  const int animal = GameManager::Instance ? GameManager::Instance->SpawnedCharacterIndex : 0;
  mission_.animalLevel = StoredInt(IndexedKey(GlobalValues::_PlayerLevel, animal));
  // As the last kill left it (opponents may still bite during the victory pose).
  mission_.healthLeft = completed ? static_cast<int>(std::lround(100.0f * Mathf::Clamp01(healthSeen_))) : 0;
  if (completed) {
    ++completed_;
    lossesInARow_ = 0;
    failuresInARow_ = 0;
  } else {
    ++failures_;
    ++lossesInARow_;
    ++failuresInARow_;
  }
  options_.report(FormatMissionLine(completed_ + failures_, mission_));
  if (completed_ >= options_.missions || failuresInARow_ > options_.maxFailures) Quit();
}

void Autoplay::Quit() {
  finished_ = true;
  StopMoving();
  engine_.application.quitRequested = true;
}

}  // namespace bf
