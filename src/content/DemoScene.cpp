/*
 * Builds a showcase scene wholly in code: a small lit landscape, a panel with the UI widgets and a
 * second panel that drives the sky. The world comes first, because its sun light is handed to the
 * sky controller; the widget panel comes next, because it creates the canvas that the sky panel is
 * then placed on. Widgets are made through a small kit of helpers that share one look, and they
 * act through listeners that capture the widgets they change. Three small components and an audio
 * source keep the scene alive after it is built.
 */
#include "content/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "camera/CamerFar.h"
#include "content/ui/KitArt.h"
#include "camera/Movement.h"
#include "gameplay/SkyControlPanel.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/packages/SkyController.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

// Turns its object slowly, so a running demo shows the frame loop is live.
class DemoSpinner : public Component {
 public:
  // At 25 degrees a second a full turn takes 14.4 seconds.
  float degreesPerSecond = 25;
  // Scaling by the frame's time keeps the speed the same at any frame rate.
  void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

// Helpers that build widgets from plain objects. The static ones need no picture; the others tint
// the sprites held here. An instance lives only while a panel is being built, so no listener may
// capture it.
struct Ui {
  // The widget kit's pictures: a white rounded box (panels, buttons and fields tint it) and a disc.
  std::shared_ptr<Sprite> rounded = kit::RoundedSprite(8);
  std::shared_ptr<Sprite> disc = kit::CircleSprite(Color::white(), Color::white());

  // The size goes into sizeDelta. Children of a Column pass a width of 0, because the column sets
  // their width, and only their height counts.
  static GameObject* Node(const std::string& name, Transform* parent, Vector2 size) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->rectTransform()->sizeDelta = size;
    return g;
  }
  // Adds the Image itself, so call it once per object. The sliced type keeps the rounded corners
  // at their own size however far the box is stretched.
  Image* Panel(GameObject* g, Color c) const {
    auto* i = g->AddComponent<Image>();
    i->sprite = rounded;
    i->type = Image::Type::Sliced;
    i->color = c;
    return i;
  }
  // A dark panel of `size` anchored at `anchor` (offset `at`) whose children stand in a column.
  GameObject* Column(const std::string& name, Transform* parent, Vector2 size, Vector2 anchor, Vector2 at,
                     RectOffset padding, float spacing) const {
    GameObject* panel = Node(name, parent, size);
    panel->rectTransform()->Anchor(anchor, size, at);
    Panel(panel, {0.09f, 0.11f, 0.15f, 0.86f});
    // Width is imposed and height is not: every child is stretched to the inner width, while spare
    // height stays empty at the end instead of being shared out. The widget panel has 650 - 40 =
    // 610 inside, and its eleven children with ten gaps of 12 take 464 + 120 = 584.
    auto* column = panel->AddComponent<VerticalLayoutGroup>();
    column->padding = padding;
    column->spacing = spacing;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    return panel;
  }
  // A slider of `size` on a dark track, filled in `fill` up to its value.
  Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 size, Color fill) const {
    GameObject* sliderObj = Node(name, parent, size);
    auto* slider = sliderObj->AddComponent<Slider>();
    // The track sits on the slider's own object, so a press anywhere on it reaches the slider.
    Panel(sliderObj, {0.3f, 0.33f, 0.38f, 1});
    GameObject* fillArea = GameObject::CreateUI("Fill Area", sliderObj->transform());
    fillArea->rectTransform()->Fill();
    GameObject* f = GameObject::CreateUI("Fill", fillArea->transform());
    f->rectTransform()->Fill();
    Panel(f, fill);
    // The fill lies over the track and must not catch the pointer in its place.
    f->GetComponent<Image>()->raycastTarget = false;
    // The slider shows its value by resizing this rectangle within the fill area, so the area has
    // to span the whole track.
    slider->fillRect = f->rectTransform();
    return slider;
  }
  static Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
                     Vector2 box, TextAnchor align = TextAnchor::MiddleLeft, Color c = Color::white()) {
    GameObject* g = Node(name, parent, box);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    t->raycastTarget = false;
    return t;
  }
  // Text filling its parent, with a margin.
  static Text* Caption(Transform* parent, const std::string& text, int size, TextAnchor align, Color c) {
    GameObject* g = GameObject::CreateUI("Text", parent);
    g->rectTransform()->Fill();
    // Under stretched anchors sizeDelta is relative to the parent, so -20 makes the text 20
    // narrower than its parent: a button 142 wide leaves 122 for its caption.
    g->rectTransform()->sizeDelta = {-20, 0};
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    // Captions lie on top of buttons and fields, so they let the pointer through to the widget
    // below.
    t->raycastTarget = false;
    return t;
  }
  // A row of the panel: a label on the left and the widget's space on the right.
  static GameObject* Row(const std::string& name, Transform* parent, const std::string& label, float height) {
    // The label becomes child 0 and the widgets follow in the order they are added; BuildPanel
    // relies on this to find its play button. Widths are chosen to fill the widget panel's inner
    // 426: 118 for the label, 12 of spacing and 296 for a field.
    GameObject* row = Node(name, parent, {0, height});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 12;
    h->childAlignment = TextAnchor::MiddleLeft;
    Label("Label", row->transform(), label, 19, {118, height}, TextAnchor::MiddleLeft,
          {0.85f, 0.88f, 0.92f, 1});
    return row;
  }
};

// Makes a lit object with a material of its own, so recolouring one leaves the others alone. The
// mesh is renamed and then moved into the filter, so pass a fresh, non-null one. A shadow radius
// of 0 means no blob shadow.
MeshRenderer* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color c, Vector3 at,
                    float shadow = 0) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(at);
  mesh->name = name;
  g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = g->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, c);
  if (shadow > 0) {
    auto* s = g->AddComponent<BlobShadow>();
    s->radius = shadow;
    // Puts the shadow 0.03 above the ground, whatever the object's height, to keep it from
    // flickering against the surface. For the crate at 0.65 the offset is -0.62, and 0.65 - 0.62 =
    // 0.03. This assumes ground at height 0.
    s->heightOffset = 0.03f - at.y;
  }
  return r;
}

// Fills the global render settings and creates the sun, the camera and the objects. The sun's
// light is returned because the sky controller needs it.
Light* BuildWorld() {
  auto sky = std::make_shared<Material>(ShaderKind::Sky, Color(0.22f, 0.45f, 0.85f));
  sky->secondaryColor = {0.78f, 0.87f, 0.96f};
  sky->SetFloat("_SunSize", 2.5f);
  RenderSettings::Get().skybox = sky;
  RenderSettings::Get().ambientLight = {0.42f, 0.45f, 0.52f};
  RenderSettings::Get().fog = true;
  RenderSettings::Get().fogMode = FogMode::Linear;
  // The same colour as the sky's secondary one, so that distant things fade into the sky and not
  // into a visible band.
  RenderSettings::Get().fogColor = {0.78f, 0.87f, 0.96f};
  // Linear fog: none up to 25, half at 57.5 and full from 90 on.
  RenderSettings::Get().fogStartDistance = 25;
  RenderSettings::Get().fogEndDistance = 90;

  GameObject* sun = GameObject::Create("Sun");
  // Only the direction counts, so the vector need not have unit length: the light falls downwards,
  // to the left and away from the camera.
  sun->transform()->SetRotation(Quat::LookRotation(Vector3(-0.5f, -0.8f, 0.6f)));
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.95f, 0.85f};
  light->intensity = 0.85f;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // Position and target share x = 3.2, so the view runs straight along z. The rock, crate and
  // ball, at x from -1.6 to 2.4, therefore appear left of the centre, clear of the widget panel on
  // the right.
  cam->transform()->SetPosition({3.2f, 3.4f, -9.5f});
  cam->transform()->LookAt({3.2f, 0.9f, 0.0f});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  cam->AddComponent<CamerFar>();  // nothing here stands past the fog's end, at 90 m

  Solid("Ground", Primitives::Plane(200, 8), {0.36f, 0.55f, 0.27f}, {0, 0, 0});
  // Flattened after creation: a radius of 0.9 scaled by 0.7 reaches 0.63 down from a centre at
  // 0.6, which sinks the rock 0.03 into the ground.
  Solid("Rock", Primitives::Sphere(0.9f, 20), {0.55f, 0.53f, 0.5f}, {-1.6f, 0.6f, 1.5f}, 1.0f)
      ->transform()
      ->SetLocalScale({1.3f, 0.7f, 1.0f});
  MeshRenderer* crate =
      Solid("Crate", Primitives::Cube(Vector3(1.3f)), {0.72f, 0.5f, 0.28f}, {0.8f, 0.65f, -1.0f}, 1.0f);
  crate->gameObject()->AddComponent<DemoSpinner>();
  Solid("Ball", Primitives::Sphere(0.55f, 24), {0.85f, 0.25f, 0.2f}, {2.4f, 0.55f, -2.6f}, 0.6f);
  const Vector3 trees[] = {{-4.5f, 0, 5}, {-1.5f, 0, 7.5f}, {2.5f, 0, 6},
                           {5.5f, 0, 9},  {-6.5f, 0, 11},   {8, 0, 14}};
  // Each entry is the foot of a tree. The trunk's centre is raised by half its height of 1.6 so
  // that it stands on the ground, and the canopy spans 1.2 to 3.2, overlapping the trunk's top.
  // Only the trunk gets a shadow, one for the whole tree.
  for (const Vector3& t : trees) {
    Solid("Trunk", Primitives::Cylinder(0.18f, 1.6f, 12), {0.42f, 0.3f, 0.2f}, t + Vector3(0, 0.8f, 0), 0.9f);
    Solid("Canopy", Primitives::Sphere(1.0f, 18), {0.2f, 0.45f, 0.2f}, t + Vector3(0, 2.2f, 0));
  }
  auto glass = std::make_shared<Material>(ShaderKind::Transparent, Color(0.45f, 0.75f, 1.0f, 0.45f));
  MeshRenderer* pane =
      Solid("Glass", Primitives::Cube({0.1f, 1.6f, 1.6f}), Color::white(), {-0.6f, 0.85f, -2.6f});
  // Replaces the opaque material that Solid made, so the white passed above is never seen.
  pane->sharedMaterial = glass;

  // Clouds drifting over the scene.
  for (int i = 0; i < 3; ++i) {
    // The three start at x -30, -6 and 18, at heights 19, 22 and 19, each one 8 further back. That
    // is roughly 74 to 83 from the camera, still short of full fog.
    MeshRenderer* cloud = Solid("Cloud", Primitives::Sphere(1.6f, 16), {0.97f, 0.97f, 1.0f},
                                {-30.0f + 24.0f * static_cast<float>(i), 19.0f + 3.0f * static_cast<float>(i % 2),
                                 55.0f + 8.0f * static_cast<float>(i)});
    cloud->transform()->SetLocalScale({3.2f, 0.8f, 1.6f});
    // Each cloud gets a slightly higher speed than the one before (0.35, 0.45, 0.55), so they
    // don't move as one block.
    cloud->gameObject()->AddComponent<Movement>()->movementVector = {0.35f + 0.1f * static_cast<float>(i), 0, 0};
  }
  return light;
}

// The sky's own debug panel, bottom left: the hour of day on a slider, and a button that starts a
// change of weather whose progress the bar under it shows.
void BuildSkyPanel(const Ui& ui, Transform* canvas, Light* sun) {
  GameObject* skyObject = GameObject::Create("Sky");
  auto* sky = skyObject->AddComponent<SkyController>();
  sky->sun = sun;
  // Set before the slider reads it below, so the slider opens at 14, matching the hand-written
  // "14:00" label.
  sky->SetTimeOfDay(14);

  GameObject* panel = ui.Column("Sky Panel", canvas, {380, 118}, {0, 0}, {20, 20}, {18, 18, 12, 12}, 8);
  Transform* p = panel->transform();

  GameObject* hourRow = Ui::Row("Hour Row", p, "Hour", 30);
  Slider* slider = ui.MakeSlider("Hour Slider", hourRow->transform(), {150, 18}, {1.0f, 0.78f, 0.3f, 1});
  slider->minValue = 0;
  slider->maxValue = 24;
  // The range is set first, so that the hour lies inside it when it arrives.
  slider->SetValueWithoutNotify(sky->timeOfDay());
  Text* hour = Ui::Label("Value", hourRow->transform(), "14:00", 19, {70, 30});
  // This listener only writes the label; the slider and the sky are joined through the
  // SkyControlPanel at the end.
  slider->onValueChanged.AddListener([hour](float v) {
    // 13.5 gives 810 minutes and shows 13:30. The slider's end, 24, gives 1440, which wraps to 0
    // and shows 00:00.
    const int minutes = static_cast<int>(v * 60) % (24 * 60);
    hour->text = fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
  });

  GameObject* weatherRow = Ui::Row("Weather Row", p, "Weather", 36);
  GameObject* b = Ui::Node("Weather Button", weatherRow->transform(), {150, 34});
  ui.Panel(b, {0.25f, 0.55f, 0.95f, 1});
  Text* weather = Ui::Caption(b->transform(), "Clear", 18, TextAnchor::MiddleCenter, Color::white());
  // The controller lives on a separate object, so it is held by a Ref that is tested before use.
  // The caption is a child of the button and can be held by plain pointer.
  b->AddComponent<Button>()->onClick.AddListener([sky = Ref<SkyController>(sky), weather] {
    if (!sky) return;
    static constexpr SkyWeather kNext[] = {SkyWeather::Cloudy, SkyWeather::Rain, SkyWeather::Snow, SkyWeather::Clear};
    static constexpr const char* kNames[] = {"Cloudy", "Rain", "Snow", "Clear"};
    // Both tables are indexed by the current weather's number, which relies on the enum running
    // Clear, Cloudy, Rain, Snow from 0: Rain (2) picks Snow, and Snow (3) goes round to Clear. A
    // new weather needs an entry in both.
    const int next = static_cast<int>(sky->weather());  // the entry of the weather after it
    sky->SetWeather(kNext[next], 3.0f);
    weather->text = kNames[next];
  });
  GameObject* bar = Ui::Node("Transition", p, {0, 8});
  bar->AddComponent<Image>()->color = {0.3f, 0.33f, 0.38f, 1};
  GameObject* progress = GameObject::CreateUI("Progress", bar->transform());
  progress->rectTransform()->Fill();
  // With the pivot on the left edge, a change of the bar's width or scale runs from the left.
  progress->rectTransform()->pivot = {0, 0.5f};
  auto* progressImage = progress->AddComponent<Image>();
  progressImage->color = {0.35f, 0.7f, 1.0f, 1};
  progressImage->raycastTarget = false;

  auto* control = panel->AddComponent<SkyControlPanel>();
  control->skyController = sky;
  control->slider = slider;
  control->transitionBar = progressImage;
}

void BuildPanel() {
  Ui ui;
  const Color ink{0.12f, 0.13f, 0.15f, 1}, field{0.96f, 0.97f, 0.98f, 1}, accent{0.25f, 0.55f, 0.95f, 1};

  // The name matters: BuildDemoScene finds this object as "Canvas" to place the sky panel.
  GameObject* canvasObj = GameObject::CreateUI("Canvas");
  canvasObj->AddComponent<Canvas>();

  GameObject* panel = ui.Column("Panel", canvasObj->transform(), {470, 650}, {1, 0.5f}, {-15, 0}, {22, 22, 20, 20}, 12);
  Transform* p = panel->transform();

  Text* title = Ui::Label("Title", p, "Brakenfell widgets", 30, {0, 40});
  title->fontStyle = FontStyle::Bold;
  Ui::Label("Subtitle", p, "Every UI widget kind, drawn over the 3D view", 17, {0, 24},
            TextAnchor::MiddleLeft, {0.7f, 0.75f, 0.82f, 1});

  // Slider with its value beside it.
  GameObject* sliderRow = Ui::Row("Health Row", p, "Health", 34);
  Slider* slider = ui.MakeSlider("Slider", sliderRow->transform(), {196, 18}, {0.3f, 0.8f, 0.4f, 1});
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  // Sets the value without calling listeners, which is why the label beside it is given its first
  // text by hand.
  slider->SetValueWithoutNotify(72);
  Text* sliderValue = Ui::Label("Value", sliderRow->transform(), "72 / 100", 19, {88, 34});
  slider->onValueChanged.AddListener(
      [sliderValue](float v) { sliderValue->text = fmt::format("{} / 100", v); });

  // Buttons: one live, one disabled.
  GameObject* buttonRow = Ui::Row("Button Row", p, "Buttons", 46);
  Text* clicks = nullptr;
  for (int i = 0; i < 2; ++i) {
    GameObject* b = Ui::Node(i == 0 ? "Play Button" : "Locked Button", buttonRow->transform(), {142, 46});
    ui.Panel(b, i == 0 ? accent : Color(0.5f, 0.52f, 0.56f, 1));
    auto* button = b->AddComponent<Button>();
    Text* t =
        Ui::Caption(b->transform(), i == 0 ? "Play" : "Locked", 20, TextAnchor::MiddleCenter, Color::white());
    t->fontStyle = FontStyle::Bold;
    // The live button's caption is kept for the click counter below; the other button is only
    // switched off.
    if (i == 0)
      clicks = t;
    else
      button->interactable = false;
  }
  // Child 0 is the row's label, so the play button, added first by the loop, is child 1. Anything
  // inserted before it would shift this index.
  Button* play = buttonRow->transform()->children()[1]->gameObject()->GetComponent<Button>();
  auto* sound = play->gameObject()->AddComponent<AudioSource>();
  // The source is silent until a click plays the sound through it.
  sound->playOnAwake = false;
  // The lambda is mutable because it carries its own count; n is raised before it is shown, so the
  // first press reads "Played 1".
  play->onClick.AddListener([clicks, sound, n = 0]() mutable {
    clicks->text = fmt::format("Played {}", ++n);
    sound->PlayOneShot(AudioLibrary::Get("click"));
  });

  // Text field with a length limit and a placeholder.
  GameObject* nameRow = Ui::Row("Name Row", p, "Name", 42);
  GameObject* fieldObj = Ui::Node("Name Field", nameRow->transform(), {296, 42});
  ui.Panel(fieldObj, field);
  auto* input = fieldObj->AddComponent<InputField>();
  input->characterLimit = 16;
  input->textComponent = Ui::Caption(fieldObj->transform(), "", 20, TextAnchor::MiddleLeft, ink);
  Text* placeholder = Ui::Caption(fieldObj->transform(), "Your wolf's name", 20, TextAnchor::MiddleLeft,
                                  {0.55f, 0.57f, 0.6f, 1});
  placeholder->fontStyle = FontStyle::Italic;
  input->placeholder = placeholder;
  // Comes after the text and the placeholder are attached, so that the field has both to update.
  input->SetText("Greymane");

  // Drop-down of the quality levels.
  GameObject* qualityRow = Ui::Row("Quality Row", p, "Quality", 42);
  GameObject* dropObj = Ui::Node("Quality Dropdown", qualityRow->transform(), {296, 42});
  ui.Panel(dropObj, field);
  auto* drop = dropObj->AddComponent<Dropdown>();
  drop->captionText = Ui::Caption(dropObj->transform(), "", 20, TextAnchor::MiddleLeft, ink);
  Ui::Caption(dropObj->transform(), "\u25BE", 22, TextAnchor::MiddleRight, ink);
  // The options go in before the value, which is an index into them. They are listed in the order
  // of the quality levels, so the listener can pass the chosen index straight on as the level.
  drop->AddOptions(QualitySettings::names());
  drop->SetValueWithoutNotify(QualitySettings::GetQualityLevel());
  drop->onValueChanged.AddListener([](int level) { QualitySettings::SetQualityLevel(level); });

  // Images: a radial fill, a horizontal fill and a pointer-down trigger.
  GameObject* imageRow = Ui::Row("Image Row", p, "Images", 64);
  GameObject* radial = Ui::Node("Cooldown", imageRow->transform(), {64, 64});
  auto* back = radial->AddComponent<Image>();
  back->sprite = ui.disc;
  back->color = {0.3f, 0.33f, 0.38f, 1};
  // Drawn as a child with the same disc and size, so the grey one behind shows through as the part
  // not filled: 0.65 covers 234 of 360 degrees.
  GameObject* radialFill = GameObject::CreateUI("Cooldown Fill", radial->transform());
  radialFill->rectTransform()->Fill();
  auto* rf = radialFill->AddComponent<Image>();
  rf->sprite = ui.disc;
  rf->type = Image::Type::Filled;
  rf->fillMethod = Image::FillMethod::Radial360;
  rf->fillOrigin = 2;
  rf->fillAmount = 0.65f;
  rf->color = {1.0f, 0.75f, 0.2f, 1};
  GameObject* bar = Ui::Node("Stamina", imageRow->transform(), {120, 22});
  bar->AddComponent<Image>()->color = {0.3f, 0.33f, 0.38f, 1};
  GameObject* barFill = GameObject::CreateUI("Stamina Fill", bar->transform());
  barFill->rectTransform()->Fill();
  auto* bf = barFill->AddComponent<Image>();
  bf->type = Image::Type::Filled;
  bf->fillMethod = Image::FillMethod::Horizontal;
  // Two fifths of the bar, 48 of its 120 units.
  bf->fillAmount = 0.4f;
  bf->color = {0.35f, 0.7f, 1.0f, 1};
  GameObject* tap = Ui::Node("Tap Target", imageRow->transform(), {92, 46});
  Image* tapImage = ui.Panel(tap, {0.85f, 0.35f, 0.55f, 1});
  Ui::Caption(tap->transform(), "Press", 18, TextAnchor::MiddleCenter, Color::white());
  // Reacts as soon as the pointer goes down, whereas a button waits for the click to be completed.
  tap->AddComponent<EventTrigger>()
      ->On(EventTriggerType::PointerDown)
      .AddListener([tapImage](PointerEventData&) {
        // The colour itself is the state: pink has a green part of 0.35, below 0.5, so it turns
        // green (0.8), and the next press turns it back.
        tapImage->color =
            tapImage->color.g < 0.5f ? Color(0.35f, 0.8f, 0.5f, 1) : Color(0.85f, 0.35f, 0.55f, 1);
      });

  // A grid of skin swatches.
  Ui::Label("Skins Label", p, "Skins (grid layout)", 19, {0, 24}, TextAnchor::MiddleLeft,
            {0.85f, 0.88f, 0.92f, 1});
  GameObject* grid = Ui::Node("Skins", p, {0, 92});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {46, 40};
  g->spacing = {8, 8};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Eight columns take 8 x 46 + 7 x 8 = 424 of the 426 available, and the sixteen swatches make
  // two rows, 88 high in a box of 92. More columns or rows need a larger box.
  g->constraintCount = 8;
  const Color skins[] = {
      {0.55f, 0.55f, 0.58f, 1}, {0.35f, 0.3f, 0.27f, 1}, {0.9f, 0.88f, 0.84f, 1}, {0.75f, 0.5f, 0.25f, 1},
      {0.2f, 0.2f, 0.22f, 1},   {0.62f, 0.42f, 0.3f, 1}, {0.8f, 0.7f, 0.5f, 1},   {0.45f, 0.5f, 0.6f, 1},
      {0.6f, 0.3f, 0.2f, 1},    {0.3f, 0.4f, 0.3f, 1},   {0.95f, 0.8f, 0.6f, 1},  {0.4f, 0.35f, 0.45f, 1},
      {0.7f, 0.7f, 0.72f, 1},   {0.5f, 0.4f, 0.3f, 1},   {0.25f, 0.3f, 0.35f, 1}, {0.85f, 0.6f, 0.45f, 1}};
  for (size_t i = 0; i < std::size(skins); ++i)
    ui.Panel(Ui::Node("Skin " + std::to_string(i), grid->transform(), {46, 40}), skins[i]);

  // Text styles.
  GameObject* priceRow = Ui::Node("Price Row", p, {0, 34});
  auto* ph = priceRow->AddComponent<HorizontalLayoutGroup>();
  ph->spacing = 14;
  ph->childAlignment = TextAnchor::MiddleLeft;
  Text* old = Ui::Label("Old Price", priceRow->transform(), "500 coins", 20, {110, 34},
                        TextAnchor::MiddleLeft, {0.65f, 0.68f, 0.72f, 1});
  old->fontStyle = FontStyle::Strikethrough;
  Text* now = Ui::Label("Price", priceRow->transform(), "350 coins", 22, {130, 34}, TextAnchor::MiddleLeft,
                        {1.0f, 0.82f, 0.3f, 1});
  now->fontStyle = FontStyle::Bold;
  Ui::Label("Hint", p, "F11: full screen    Esc: quit", 16, {0, 22}, TextAnchor::MiddleLeft,
            {0.6f, 0.64f, 0.7f, 1});

  // A heads-up label over the world on the left.
  GameObject* hud = Ui::Node("Hud", canvasObj->transform(), {520, 48});
  hud->rectTransform()->Anchor({0, 1}, {520, 48}, {20, -20});
  ui.Panel(hud, {0, 0, 0, 0.45f});
  Text* hudText = Ui::Caption(hud->transform(), "Lit objects, blob shadows, glass, fog and sky", 19,
                              TextAnchor::MiddleLeft, Color::white());
  hudText->raycastTarget = false;
}

// Quits on Escape, as a demo window should.
class DemoQuit : public Component {
 public:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
  }
};

}  // namespace

// The order is fixed: the sky panel needs the light from BuildWorld and the canvas from
// BuildPanel, and the lookup's result is used without a null check.
void BuildDemoScene(Scene& /*scene*/) {
  Light* sun = BuildWorld();
  BuildPanel();
  BuildSkyPanel(Ui{}, GameObject::Find("Canvas")->transform(), sun);
  GameObject* demo = GameObject::Create("Demo");
  demo->AddComponent<DemoQuit>();
  auto* music = demo->AddComponent<AudioSource>();  // the synthesised loop, quietly
  music->clip = AudioLibrary::Get("music");
  music->loop = true;
  music->volume = 0.35f;
}

// Builds nothing itself; it hands the engine the function that fills the scene, under the index
// the caller picks.
void RegisterDemoScene(Engine& engine, int buildIndex) {
  engine.RegisterScene(buildIndex, "Demo", BuildDemoScene);
}

}  // namespace bf
