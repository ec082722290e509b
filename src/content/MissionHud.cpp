#include "content/MissionHud.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "camera/Compass.h"
#include "content/MissionScreens.h"
#include "content/art/Canvas.h"
#include "content/ui/Kit.h"
#include "content/ui/KitArt.h"
#include "core/AttackTimer.h"
#include "core/TriggerOver.h"
#include "gameplay/CompassWindow.h"
#include "gameplay/GameManager.h"
#include "gameplay/HitMarks.h"
#include "gameplay/KillBanner.h"
#include "gameplay/MissionClock.h"
#include "gameplay/MissionShortcuts.h"
#include "gameplay/PlayerVitals.h"
#include "gameplay/PreyMarker.h"
#include "gameplay/QuestInfo.h"
#include "gameplay/TouchJoystick.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/sdk/BannerSafeArea.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadNavigationArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace bf {
namespace {

using namespace kit;
namespace c = kit::colors;

const Vector2 kBiteCentre{-130, 130};  // from the bottom right corner; the attack buttons arc round it

std::shared_ptr<Sprite> CompassStrip() {
  // Two turns, two pixels per degree, north at 0.
  art::Canvas canvas(1440, 40);
  const char* marks[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int rep = 0; rep < 2; ++rep)
    for (int k = 0; k < 8; ++k) {
      float x = rep * 720 + k * 90.0f;
      float w = art::Canvas::MeasureText(marks[k], 22);
      canvas.Text(marks[k], x - w / 2, 29, 22, k == 0 ? Color(1, 0.4f, 0.3f) : Color::white());
      canvas.Line({x + 45, 14}, {x + 45, 26}, 2, {1, 1, 1, 0.6f});
    }
  return Sprite::Create(canvas.ToTexture("compass"), "compass");
}

// The prey's colour on every guide: the minimap's dots, the compass mark, the marker and the arrow.
const Color kPrey{0.95f, 0.25f, 0.2f, 1};
constexpr int kArrowDirections = 24;

// A triangle with its tip at `tip`, `length` long towards `dir` (y down) and `width` across, in white
// under the prey's colour.
void Arrowhead(art::Canvas& canvas, Vector2 tip, Vector2 dir, float length, float width) {
  const Vector2 side{-dir.y, dir.x};
  auto tri = [&](float grow) {
    const Vector2 t = tip + dir * grow;
    const Vector2 base = tip - dir * (length + grow);
    return std::vector<Vector2>{t, base + side * (width / 2 + grow), base - side * (width / 2 + grow)};
  };
  canvas.FillPolygon(tri(3), Color::white());
  canvas.FillPolygon(tri(0), kPrey);
}

// The marker floating over the prey: a chevron pointing down at it (or up, from under it).
std::shared_ptr<Sprite> PreyChevron(bool up) {
  art::Canvas canvas(48, 40);
  if (up)
    Arrowhead(canvas, {24, 5}, {0, -1}, 26, 34);
  else
    Arrowhead(canvas, {24, 35}, {0, 1}, 26, 34);
  const char* name = up ? "prey-chevron-up" : "prey-chevron";
  return Sprite::Create(canvas.ToTexture(name), name);
}

// The off-screen arrows, picture k pointing k/n of a turn clockwise from straight up: a head on a
// shaft, so that the way it points reads at a glance whatever the angle.
std::vector<std::shared_ptr<Sprite>> PreyArrows() {
  std::vector<std::shared_ptr<Sprite>> out;
  for (int k = 0; k < kArrowDirections; ++k) {
    const float a = static_cast<float>(k) * 2 * Mathf::PI / kArrowDirections;
    const Vector2 dir{std::sin(a), -std::cos(a)};  // the canvas's y runs down
    const Vector2 side{-dir.y, dir.x};
    art::Canvas canvas(64, 64);
    auto arrow = [&](float grow) {
      const Vector2 tip = Vector2(32, 32) + dir * (27 + grow), neck = Vector2(32, 32) + dir * 4.0f;
      const Vector2 tail = Vector2(32, 32) - dir * (24 + grow);
      const float head = 15 + grow, shaft = 5.5f + grow;
      return std::vector<Vector2>{tip,          neck + side * head,  neck + side * shaft, tail + side * shaft,
                                  tail - side * shaft, neck - side * shaft, neck - side * head};
    };
    canvas.FillPolygon(arrow(3), Color::white());
    canvas.FillPolygon(arrow(0), kPrey);
    out.push_back(Sprite::Create(canvas.ToTexture(fmt::format("prey-arrow-{}", k)), fmt::format("prey-arrow-{}", k)));
  }
  return out;
}

// The compass's mark of the prey's bearing: a small triangle pointing up at the strip.
std::shared_ptr<Sprite> CompassMark() {
  art::Canvas canvas(20, 16);
  Arrowhead(canvas, {10, 3}, {0, -1}, 10, 13);
  return Sprite::Create(canvas.ToTexture("compass-mark"), "compass-mark");
}

using GM = Ref<GameManager>;

// A horizontal fill inside `parent`, 3 units in from its edges.
Image* HorizontalFill(Transform* parent, std::string name, Vector2 size, Color colour) {
  Image* img = Plain(parent, std::move(name), kCentre, size - Vector2(6, 6), {0, 0}, colour);
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  return img;
}

// The player's vitals, bottom centre clear of the joystick and the attack buttons: health as a
// bar with its number, stamina under it while it runs, and the red flash of a hit behind the whole
// display.
void BuildVitals(Transform* root) {
  auto* vitals = root->gameObject()->AddComponent<PlayerVitals>();
  GameObject* flash = GameObject::CreateUI("HurtFlash", root);
  flash->rectTransform()->Fill();
  auto* flashImage = flash->AddComponent<Image>();
  flashImage->color = {0.85f, 0.05f, 0.05f, 0};
  flashImage->raycastTarget = false;
  flash->SetActive(false);
  vitals->HurtFlash = flashImage;
  vitals->HurtSound = root->gameObject()->AddComponent<AudioSource>();

  Image* health = Plain(root, "HealthBar", kBottom, {440, 34}, {0, 78}, c::track);
  vitals->HealthTrail = HorizontalFill(health->transform(), "Trail", {440, 34}, {1, 0.85f, 0.6f, 1});
  vitals->HealthFill = HorizontalFill(health->transform(), "Fill", {440, 34}, c::health);
  vitals->HealthText = Label(health->transform(), "HealthValue", "", kCentre, {440, 34}, {0, 0}, 22,
                             TextAnchor::MiddleCenter, c::text, true);
  Image* stamina = Plain(root, "StaminaBar", kBottom, {440, 16}, {0, 52}, c::track);
  vitals->StaminaFill = HorizontalFill(stamina->transform(), "Fill", {440, 16}, c::accent);
  stamina->gameObject()->SetActive(false);
  vitals->StaminaBar = stamina->gameObject();
}

// Player panel, top left: portrait, name, level, health and experience.
void BuildPlayerPanel(GameManager* gm, Transform* root) {
  Image* panel = Box(root, "PlayerPanel", kTopLeft, {380, 132}, {16, -16}, c::panel);
  Transform* p = panel->transform();
  Image* portrait = Node(p, "PlayerImage", kTopLeft, {104, 104}, {14, -14})->AddComponent<Image>();
  gm->PlayerImage = portrait;
  // The name has the first row to itself (a long one shrinks to fit); the level shares the health row.
  gm->PlayerName = Label(p, "PlayerName", "", kTopLeft, {236, 30}, {130, -12}, 24, TextAnchor::MiddleLeft, c::text, true);
  gm->PlayerName->resizeTextMinSize = 12;
  gm->PlayerLevel = Label(p, "PlayerLevel", "", kTopLeft, {110, 26}, {256, -46}, 18, TextAnchor::MiddleRight, c::accent, true);
  gm->SliderTextPlayerHealth =
      Label(p, "HealthText", "", kTopLeft, {124, 26}, {130, -46}, 20, TextAnchor::MiddleLeft, {0.55f, 1, 0.55f, 1});
  Slider* xp = Bar(p, "XPSlider", kTopLeft, {236, 16}, {130, -80}, c::experience);
  xp->interactable = false;  // a display bar
  gm->SliderPlayerXP = xp;
  gm->SliderTextPlayerXP = Label(p, "XPText", "", kTopLeft, {236, 22}, {130, -100}, 16, TextAnchor::MiddleLeft);
}

// Compass strip, top centre: the compass slides an invisible strip, the window shows the part under the frame.
Compass* BuildCompass(GameManager* gm, Transform* root) {
  Image* frame = Box(root, "Compass", kTop, {380, 40}, {0, -34}, c::panel);
  GameObject* strip = Node(frame->transform(), "Strip", kCentre, {360, 40});
  Image* window = Plain(frame->transform(), "Window", kCentre, {360, 40}, {0, 0}, Color::white());
  window->sprite = CompassStrip();
  Plain(frame->transform(), "Needle", kBottom, {4, 12}, {0, 0}, c::accent);
  auto* compass = frame->gameObject()->AddComponent<Compass>();
  compass->CompassImage = strip->rectTransform();
  gm->onAnimalSpawned.AddPersistentListener([c = Ref<Compass>(compass)](Transform* animal) {
    if (c) c->SetTarget(animal);
  });
  // The prey's bearing, under the strip.
  Image* mark = Plain(frame->transform(), "PreyMark", kCentre, {18, 14}, {0, -26}, Color::white());
  mark->sprite = CompassMark();
  compass->ObjectiveMark = mark->gameObject()->rectTransform();
  compass->windowWidth = 360;
  compass->degreesShown = 180;
  mark->gameObject()->SetActive(false);
  auto* compassWindow = frame->gameObject()->AddComponent<CompassWindow>();
  compassWindow->pixelsPerDegree = 2;
  compassWindow->strip = strip->rectTransform();
  compassWindow->window = window;
  return compass;
}

// Minimap, top right: north up round the player's animal, with the objective species as dots.
void BuildMinimap(Transform* root) {
  GameObject* mapFrame = Node(root, "Minimap", kTopRight, {236, 236}, {-16, -16});
  auto* minimap = mapFrame->AddComponent<Minimap>();
  minimap->worldRadius = 45;
  minimap->raycastTarget = false;
  minimap->panelColor = {0.1f, 0.16f, 0.11f, 1};
  minimap->creatureColor = kPrey;
  minimap->rimInset = 8;     // pinned prey stays clear of the frame drawn over the rim
  minimap->headingUp = true;  // what lies ahead is up, as on the compass and the arrow
  Transform* f = mapFrame->transform();
  Plain(f, "Rim", kCentre, {236, 6}, {0, 115}, c::accent);
  Plain(f, "RimB", kCentre, {236, 6}, {0, -115}, c::accent);
  Plain(f, "RimL", kCentre, {6, 236}, {-115, 0}, c::accent);
  Plain(f, "RimR", kCentre, {6, 236}, {115, 0}, c::accent);
}

// The sliding objective list, left, with its open/close button, and the template of its rows.
void BuildQuestPanel(GameManager* gm, Transform* root) {
  GM ref(gm);
  Image* quest = Box(root, "QuestPanel", kTopLeft, {300, 220}, {-320, -228}, c::panel);
  TweenConfig open;
  open.id = "Open";
  open.duration = 0.35f;
  open.ease = TweenEase::OutQuad;
  open.fromPosition = {-320, -228};
  open.toPosition = {16, -228};
  quest->gameObject()->AddComponent<TweenAnimation>()->tweens = {open};
  gm->QuestPanel = quest->gameObject();
  Label(quest->transform(), "Title", "Objectives", kTop, {280, 34}, {0, -20}, 22, TextAnchor::MiddleCenter, c::accent,
        true);
  GameObject* content = Fill(quest->transform(), "QuestContent");
  content->rectTransform()->sizeDelta = {0, -44};
  content->rectTransform()->anchoredPosition = {0, -22};
  auto* rows = content->AddComponent<VerticalLayoutGroup>();
  rows->padding = {4, 4, 4, 4};
  rows->spacing = 6;
  rows->childControlWidth = true;
  rows->childForceExpandWidth = true;
  rows->childForceExpandHeight = false;
  gm->QuestContent = content->transform();
  Button* questButton = MakeButton(root, "QuestButton", "", kTopLeft, {56, 56}, {16, -160}, c::panel, nullptr, [ref] {
    if (ref) ref->OpenQuestPanel();
  });
  gm->OpenImage = Label(questButton->transform(), "OpenImage", ">", kCentre, {56, 56}, {0, 0}, 30,
                        TextAnchor::MiddleCenter, c::text, true)->gameObject();
  gm->CloseImage = Label(questButton->transform(), "CloseImage", "<", kCentre, {56, 56}, {0, 0}, 30,
                         TextAnchor::MiddleCenter, c::text, true)->gameObject();
  gm->CloseImage->SetActive(false);

  GameObject* row = GameObject::CreateTemplate("QuestInfo", true);
  row->rectTransform()->sizeDelta = {280, 48};
  row->AddComponent<Image>()->color = {1, 1, 1, 0.08f};
  GameObject* icon = Node(row->transform(), "AnimalImage", kLeft, {40, 40}, {26, 0});
  icon->AddComponent<Image>()->sprite = CircleSprite({0.5f, 0.5f, 0.5f, 1}, Color::white());
  GameObject* rowText = Node(row->transform(), "KillDescription", kLeft, {196, 40}, {78, 0});
  auto* killText = rowText->AddComponent<Text>();
  killText->fontSize = 22;
  killText->alignment = TextAnchor::MiddleLeft;
  killText->resizeTextForBestFit = true;  // "Kill 3 Elephant 2/3" shrinks to its box
  killText->resizeTextMinSize = 14;
  killText->resizeTextMaxSize = 22;
  auto* info = row->AddComponent<QuestInfo>();
  info->AnimalImage = icon->GetComponent<Image>();
  info->KillDescription = killText;
  gm->QuestInfoPrefab = row;
}

// Special-attack buttons, right, in an arc over the bite button.
void BuildAttackButtons(GameManager* gm, Transform* root, MissionShortcuts* shortcuts, int attackButtons) {
  auto ring = CircleSprite({0.85f, 0.35f, 0.1f, 1}, {1, 0.9f, 0.7f, 1});
  for (int a = 0; a < attackButtons; ++a) {
    const float angle = (90.0f + a * (110.0f / std::max(1, attackButtons - 1))) * Mathf::Deg2Rad;
    // A radius at which six buttons of 84 stay apart.
    Vector2 at{kBiteCentre.x + std::cos(angle) * 232, kBiteCentre.y + std::sin(angle) * 232};
    GameObject* button = Node(root, fmt::format("AttackButton{}", a), kBottomRight, {84, 84}, at, kCentre);
    auto* img = button->AddComponent<Image>();
    img->sprite = ring;
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    button->AddComponent<Button>();
    auto* timer = button->AddComponent<AttackTimer>();
    timer->AttackIndex = a;
    auto* press = button->AddComponent<TriggerOver>();
    press->onPointerDown.AddPersistentListener([a, t = Ref<AttackTimer>(timer)](PointerEventData&) {
      // Only an attack that starts costs its cool-down: a press while another attack plays is lost.
      AnimalController* controller = PlayerController();
      if (!controller || !controller->SpecialAttack(a)) return;
      if (AttackTimer* timerOf = t.get()) timerOf->AttackCounter();
    });
    Label(button->transform(), "Key", std::to_string(a + 1), kCentre, {84, 84}, {0, 0}, 30, TextAnchor::MiddleCenter,
          c::text, true);
    shortcuts->attackButtons.push_back(press);
    gm->AttackButton.push_back(button);
    button->SetActive(false);
  }
}

// The prey guide: a marker with the distance over the nearest prey on screen, else an arrow on a
// ring round the animal pointing the way; both on a layer under the rest of the display.
PreyMarker* BuildPreyGuide(GameManager* gm, Transform* root) {
  GameObject* layer = Fill(root, "PreyGuide");
  auto* guide = layer->AddComponent<PreyMarker>();
  guide->manager = gm;
  GameObject* marker = Node(layer->transform(), "PreyMarker", {0, 0}, {48, 40}, {0, 0}, {0.5f, 0});
  guide->markerDown = PreyChevron(false);
  guide->markerUp = PreyChevron(true);
  auto* markerImage = marker->AddComponent<Image>();
  markerImage->sprite = guide->markerDown;
  markerImage->raycastTarget = false;
  guide->markerImage = markerImage;
  // The distance beside the chevron, so that a prey near the horizon keeps both under the compass.
  guide->markerDistance = Label(marker->transform(), "Distance", "", kLeft, {100, 30}, {52, 0}, 22,
                                TextAnchor::MiddleLeft, c::text, true);
  guide->marker = marker->rectTransform();
  marker->SetActive(false);
  GameObject* arrow = Node(layer->transform(), "PreyArrow", {0, 0}, {64, 64}, {0, 0}, kCentre);
  auto* arrowImage = arrow->AddComponent<Image>();
  arrowImage->raycastTarget = false;
  guide->arrowSprites = PreyArrows();
  arrowImage->sprite = guide->arrowSprites.front();
  guide->arrowImage = arrowImage;
  guide->arrowDistance = Label(arrow->transform(), "Distance", "", kCentre, {120, 30}, {0, -44}, 20,
                               TextAnchor::MiddleCenter, c::text, true);
  guide->arrow = arrow->rectTransform();
  arrow->SetActive(false);
  return guide;
}

// The kill banner, on a canvas of its own over the display so that the winning kill, whose
// completion hides the display, still shows it.
void BuildKillBanner(GameManager* gm) {
  GameObject* canvas = MakeCanvas("KillBannerCanvas", 2);
  auto* feed = canvas->AddComponent<KillBanner>();
  feed->manager = gm;
  feed->sound = canvas->AddComponent<AudioSource>();
  Image* box = Box(canvas->transform(), "KillBanner", kTop, {500, 54}, {0, -150}, c::panel);
  box->raycastTarget = false;
  box->gameObject()->AddComponent<BannerSafeArea>();
  feed->banner = box->gameObject()->AddComponent<CanvasGroup>();
  feed->text = Label(box->transform(), "Text", "", kCentre, {480, 48}, {0, 0}, 28, TextAnchor::MiddleCenter, c::accent,
                     true);
  box->gameObject()->SetActive(false);
}

void BuildHud(GameManager* gm, int attackButtons) {
  GM ref(gm);
  GameObject* main = MakeCanvas("MainCanvas", 0);
  gm->MainCanvas = main;
  Transform* root = main->transform();
  PreyMarker* guide = BuildPreyGuide(gm, root);  // first: drawn under the rest
  BuildVitals(root);
  Fill(root, "HitMarks")->AddComponent<HitMarks>();
  BuildPlayerPanel(gm, root);
  guide->compass = BuildCompass(gm, root);

  // Clock of timed missions, under the compass.
  Image* timePanel = Box(root, "TimePanel", kTop, {220, 48}, {0, -92}, c::panel);
  gm->TimePanel = timePanel->gameObject();
  gm->TimeText = Label(timePanel->transform(), "TimeText", "", kCentre, {220, 48}, {0, 0}, 28, TextAnchor::MiddleCenter,
                       c::accent, true);
  timePanel->gameObject()->SetActive(false);
  auto* tick = main->AddComponent<AudioSource>();
  tick->playOnAwake = false;
  auto* clock = main->AddComponent<MissionClock>();
  clock->manager = gm;
  clock->text = gm->TimeText;
  clock->panel = timePanel;
  clock->tickSound = tick;
  clock->normalText = c::accent;
  clock->normalPanel = c::panel;

  BuildMinimap(root);

  // Pause button at the top, left of the minimap: clear of the attack buttons whatever the banner.
  GameObject* pauseCanvas = MakeCanvas("PauseCanvas", 10);
  pauseCanvas->AddComponent<PadNavigationArea>();
  gm->PauseCanvas = pauseCanvas;
  Button* pause = MakeButton(root, "PauseButton", "II", kTopRight, {64, 64}, {-264, -16}, c::panel, nullptr,
                             [ref, pc = Ref<GameObject>(pauseCanvas)] {
                               if (GameObject* g = pc.get()) g->SetActive(true);
                               if (ref) ref->OnPause();
                             });

  BuildQuestPanel(gm, root);

  auto* shortcuts = main->AddComponent<MissionShortcuts>();
  shortcuts->pauseButton = pause;
  shortcuts->pauseScreen = pauseCanvas;
  BuildAttackButtons(gm, root, shortcuts, attackButtons);

  // Pause screen.
  Transform* box = Dialog(pauseCanvas->transform(), "Panel", {420, 300})->transform();
  Label(box, "Title", "Paused", kTop, {400, 70}, {0, -50}, 44, TextAnchor::MiddleCenter, c::accent, true);
  Button* resume = MakeButton(box, "ResumeButton", "Resume", kCentre, {260, 64}, {0, 0}, c::go, nullptr,
                              [ref, pc = Ref<GameObject>(pauseCanvas)] {
                                if (ref) ref->OnResume();
                                if (GameObject* g = pc.get()) g->SetActive(false);
                              });
  MakeButton(box, "HomeButton", "Home", kCentre, {260, 64}, {0, -84}, c::neutral, nullptr,
             [ref, pc = Ref<GameObject>(pauseCanvas)] {
               if (GameObject* g = pc.get()) g->SetActive(false);
               if (ref) ref->OnHome();
             });
  shortcuts->resumeButton = resume;
  pauseCanvas->SetActive(false);

  // The mission's banner sits along the top: the displays hanging from the top edge move under it.
  for (int i = 0; i < root->childCount(); ++i) {
    GameObject* child = root->GetChild(i)->gameObject();
    if (RectTransform* rt = child->rectTransform(); rt && rt->anchorMin.y >= 1.0f && rt->anchorMax.y >= 1.0f)
      child->AddComponent<BannerSafeArea>();
  }
}

void BuildTouchControls(GameManager* gm) {
  GameObject* mobile = MakeCanvas("MobileCanvas", 1);
  gm->MobileCanvas = mobile;
  GameObject* ring = Node(mobile->transform(), "Joystick", kBottomLeft, {220, 220}, {170, 150}, kCentre);
  auto* ringImage = ring->AddComponent<Image>();
  ringImage->color = {1, 1, 1, 0.9f};
  ringImage->sprite = CircleSprite({0.1f, 0.1f, 0.12f, 0.35f}, {1, 1, 1, 0.6f});
  Image* knob = Plain(ring->transform(), "Knob", kCentre, {96, 96}, {0, 0}, Color::white());
  knob->sprite = CircleSprite({0.9f, 0.9f, 0.92f, 0.85f}, {1, 1, 1, 1});
  ring->AddComponent<TouchJoystick>()->knob = knob->gameObject()->rectTransform();
  RoundButton(mobile->transform(), "BiteButton", "Bite", kBottomRight, 130, kBiteCentre, {0.75f, 0.15f, 0.12f, 1},
              {1, 0.9f, 0.8f, 1}, [] {
                if (AnimalController* controller = PlayerController()) controller->Bite();
              });
}

void BuildObjectivePanel(GameManager* gm) {
  GM ref(gm);
  GameObject* canvas = MakeCanvas("MissionObjectivePanel", 5);
  canvas->AddComponent<PadNavigationArea>();
  gm->MissionObjectivePanel = canvas;
  // Narrow enough to leave the attack buttons' arc uncovered.
  Image* panel = Dialog(canvas->transform(), "Panel", {500, 410});
  Transform* box = panel->transform();
  Label(box, "Title", "Mission", kTop, {460, 56}, {0, -18}, 44, TextAnchor::MiddleCenter, c::accent, true);
  gm->MissionObjectiveText = Label(box, "MissionObjectiveText", "", kTop, {460, 116}, {0, -76}, 27,
                                   TextAnchor::MiddleCenter);
  // The controls, where every mission starts, for a player who has not found them yet: inside the
  // box, so that they cover none of the display's bars and buttons.
  Image* controls = Box(box, "Controls", kTop, {470, 104}, {0, -198}, c::panel);
  controls->raycastTarget = false;
  Label(controls->transform(), "ControlsHint",
        "Move: WASD, arrows or the stick   Run: Shift\n"
        "Bite: F or Bite   Special attacks: 1 to 5\n"
        "Pause: Esc   Zoom: mouse wheel\n"
        "The red arrow and marker lead to your prey",
        kCentre, {456, 96}, {0, 0}, 18, TextAnchor::MiddleCenter);
  MakeButton(box, "ContinueButton", "Hunt!", kBottom, {240, 64}, {0, 18}, c::go, nullptr, [ref] {
    if (ref) ref->OnContinue();
  });
  canvas->SetActive(false);
}

}  // namespace

void BuildMissionHud(GameManager* gm, int attackButtons) {
  BuildHud(gm, attackButtons);
  BuildTouchControls(gm);
  BuildKillBanner(gm);
  BuildObjectivePanel(gm);
  BuildMissionEndScreens(gm);
}

}  // namespace bf
