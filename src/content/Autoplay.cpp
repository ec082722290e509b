#include "content/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "levels/LevelButton.h"
#include "levels/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"

namespace bf {
namespace {

constexpr float kUiPause = 0.35f;     // real seconds between two UI actions, so panels settle
constexpr float kRunBeyond = 5.0f;    // the animal runs while its prey is farther than this
constexpr float kAttackEvery = 0.9f;  // seconds between two tries of a special attack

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

}  // namespace

std::string FormatMissionLine(int number, const AutoplayMission& m) {
  return fmt::format("mission {}: level {}, {}, game time {:.1f} s, coins {}, diamonds {}, animal level {}", number,
                     m.level + 1, m.completed ? "completed" : "failed", m.gameSeconds, m.coins, m.diamonds,
                     m.animalLevel);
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

void Autoplay::SceneLoaded(Scene&) {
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
  // A full-screen advert covers everything; the host closes it (headless and autoplay alike).
  if (SdkRuntime* sdk = SdkRuntime::Find(); sdk && sdk->fullScreen()) {
    StopMoving();
    return;
  }
  switch (SceneManager::activeBuildIndex()) {
    case 1: Menu(); break;
    case 2: Gameplay(); break;
    default: break;  // the splash goes on by itself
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
    Click(canvas, "Overlays/PlayerNamePanel/Box/Confirm");
    return;
  }
  if (Shown(Under(canvas, "Screens/WolfTexturePanel"))) {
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
  Click(canvas, "Screens/MainMenuPanels/Button0_PLAY");
}

void Autoplay::LevelSelection(GameObject* panel) {
  const int level = GlobalValues::CurrentLevel;
  const bool firstMode = level < LevelManager::kSecondModeFirstLevel;
  GameObject* page = Under(panel, firstMode ? "FirstMode" : "SecondMode");
  if (page && !Shown(page)) {
    Click(panel, firstMode ? "Mode1Tab" : "Mode2Tab");
    return;
  }
  GameObject* root = page ? page : panel;
  LevelButton* wanted = nullptr;
  for (LevelButton* b : root->GetComponentsInChildren<LevelButton>(false))
    if (b->levelNum == level) wanted = b;
  if (wanted && !Shown(wanted->SelectedIcon.get())) {
    // Off the visible part of the grid the press lands on nothing: scroll towards it.
    if (!Click(wanted->gameObject())) {
      EventSystem* ui = EventSystem::current();
      GameObject* grid = Under(root, "Grid");
      if (ui && grid && grid->rectTransform()) {
        const Rect view = ui->ScreenRect(grid->rectTransform());
        const Rect at = ui->ScreenRect(wanted->gameObject()->rectTransform());
        Click(root, at.y < view.y ? "ScrollDown" : "ScrollUp");
      }
    }
    return;
  }
  if (!Click(root, firstMode ? "ButtonRace" : "ButtonRace2")) Click(panel, firstMode ? "ButtonRace" : "ButtonRace2");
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
    if (Shown(done)) Click(done, "Panel/NextButton");
    else Click(failed, "Panel/RestartButton");
    return;
  }
  if (Shown(gm->MissionObjectivePanel.get())) {
    StopMoving();
    if (Click(gm->MissionObjectivePanel.get(), "Panel/ContinueButton")) {
      hunting_ = true;
      outcomeSeen_ = false;
      mission_ = {};
      mission_.level = GlobalValues::CurrentLevel;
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
  if (hunting_) Hunt();
}

void Autoplay::Hunt() {
  GameObject* player = GameObject::FindWithTag("Player");
  AnimalController* animal = player ? player->GetComponent<AnimalController>() : nullptr;
  if (!animal || animal->isDead()) {
    StopMoving();
    return;
  }
  const float dt = engine_.time.deltaTime;
  const Vector3 me = animal->transform()->position();

  // The species the level still asks for.
  std::vector<LevelManager::OpponentAnimal> wanted;
  LevelManager* levels = LevelManager::Instance.get();
  const int index = GlobalValues::CurrentLevel;
  if (levels && index >= 0 && index < static_cast<int>(levels->_Levels.size()))
    for (const auto& o : levels->_Levels[static_cast<size_t>(index)].Opponents)
      if (o.CurrentKill < o.NoOfKills) wanted.push_back(o.Animal);

  CreatureAI* prey = nullptr;
  float best = Mathf::Infinity;
  for (AI_Relation* r : FindObjectsOfType<AI_Relation>()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r->_Animal) == wanted.end()) continue;
    CreatureAI* ai = r->GetComponent<CreatureAI>();
    if (!ai || !ai->IsAlive() || !r->gameObject()->activeInHierarchy()) continue;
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
  if (Camera* cam = Camera::main()) {
    Vector3 f = Flat(cam->transform()->forward());
    if (glm::length(f) > 1e-3f) forward = glm::normalize(f);
  }
  const Vector3 right{forward.z, 0, -forward.x};
  Vector2 stick{glm::dot(heading, right), glm::dot(heading, forward)};
  const bool close = distance <= reach;
  const Vector3 facing = Vec3::Normalized(Flat(animal->transform()->forward()));
  const bool facingPrey = glm::dot(facing, heading) > 0.85f;
  // In reach and facing the prey the animal stands and bites; a touch of the stick keeps it turned.
  if (close && facingPrey) stick *= 0.0f;
  else if (close) stick *= 0.3f / std::max(1e-3f, glm::length(stick));
  input_->PadAxisValue(PadAxis::LeftX, stick.x);
  input_->PadAxisValue(PadAxis::LeftY, stick.y);
  if (distance > kRunBeyond) input_->KeyDown(KeyCode::LeftShift);
  else input_->KeyUp(KeyCode::LeftShift);
  moving_ = glm::length(stick) > 0.1f;

  if (distance <= reach + 0.3f && facingPrey) {
    TapKey(static_cast<int>(KeyCode::F));
    attackClock_ -= dt;
    if (attackClock_ <= 0) {
      attackClock_ = kAttackEvery;
      // The special attacks on keys 1 to 5, in turn; a key whose button is hidden does nothing.
      const int slots = static_cast<int>(GameManager::Instance->AttackButton.size());
      if (slots > 0) {
        const int slot = nextAttack_++ % std::min(slots, 5);
        if (Shown(GameManager::Instance->AttackButton[static_cast<size_t>(slot)].get()))
          TapKey(static_cast<int>(KeyCode::Alpha1) + slot);
      }
    }
  }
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
  if (completed) ++completed_;
  else ++failures_;
  options_.report(FormatMissionLine(completed_ + failures_, mission_));
  if (completed_ >= options_.missions || failures_ > options_.maxFailures) Quit();
}

void Autoplay::Quit() {
  finished_ = true;
  StopMoving();
  engine_.application.quitRequested = true;
}

}  // namespace bf
