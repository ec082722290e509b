// The generated animals as a player sees them: each model rendered offscreen by the game's own
// renderer. With BRAKENFELL_SCREENSHOTS set, the sheets are written there as animals.png and
// animals-skins.png (docs/screenshots holds the committed ones).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalTemplates.h"
#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "content/art/TerrainArt.h"
#include "core/AnimalBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"
#include "platform/packages/SkyController.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/Screenshots.h"

namespace bf::art {
namespace {

// Renders models one at a time with an offscreen device, then lays the frames out as labelled
// cells on a CPU canvas that becomes a bitmap and is written as one sheet. The fixture holds the
// engine, device and camera that the model shots and the terrain scenes share, while the icon
// sheet is pasted straight from sprite textures. Few things are asserted: that frames are not
// empty, that a model covers a sensible share of its frame, that skins are numerous enough and
// that species icons exist. The rest is for the eye.
constexpr int kCellW = 320, kCellH = 240, kLabelH = 22;

class ArtSheetTest : public ::testing::Test {
 protected:
  // Puts global state (render settings, quality, screen size) at known values before anything is
  // drawn, since a test run earlier in the same process may have changed it. The flat background
  // colour matters to Coverage, which counts pixels that differ from it.
  void SetUp() override {
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(2);
    std::string error;
    device = GraphicsDevice::CreateOffscreen(kCellW, kCellH, &error);
    ASSERT_TRUE(device) << error;
    render = engine.AddSubsystem(std::make_unique<RenderSystem>());
    render->AttachDevice(device.get());
    Camera::SetScreenSize(kCellW, kCellH);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.80f, 0.86f, 0.78f, 1};
    camera->fieldOfView = 30;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    RenderSettings::Get().ambientLight = {0.5f, 0.5f, 0.52f, 1};
  }
  void TearDown() override { RenderSettings::Reset(); }

  // The model alone in the frame, seen from the front left, walking mid-stride.
  Bitmap Shoot(Species s, int skin) {
    GameObject* model = BuildAnimalModel(s, skin);
    auto* anim = model->GetComponent<AnimalModel>();
    // Held still for its first frame, the model gets its stride from the Pose call below, so each
    // species is caught at the same point of its walk.
    anim->demoSpeed = 0;
    engine.Frame(1.0f / 60.0f);
    anim->demoSpeed = 1.2f;
    anim->Pose(0.15f);
    // The box starts inside out, so the first renderer's bounds replace both corners and later
    // ones can only widen it.
    Vector3 lo(1e9f), hi(-1e9f);
    for (Renderer* r : model->GetComponentsInChildren<Renderer>()) {
      Bounds b = r->bounds();
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    // The camera's distance follows the box's diagonal, so small and large animals fill a similar
    // share of the frame: a diagonal of 2 puts the camera 3.5 from the centre.
    const float size = glm::length(hi - lo);
    const Vector3 view = glm::normalize(Vector3(-0.85f, 0.35f, 0.6f));
    camera->transform()->SetPosition(centre + view * (size * 1.75f));
    camera->transform()->LookAt(centre);
    engine.Frame(1.0f / 60.0f);
    Bitmap b = render->ReadFrame();
    // A frame runs after Destroy so the model is gone before the next one is built in the same
    // place.
    Destroy(model);
    engine.Frame(1.0f / 60.0f);
    return b;
  }

  Engine engine;
  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

struct Cell {
  Bitmap image;
  std::string label;
};

// Canvas and bitmap count rows in opposite directions, so row y is read from height - 1 - y.
// Compose flips each picture on the way in, and the two flips cancel: in a single default cell,
// 262 rows high, picture row y goes to canvas row 239 - y and comes out as row 22 + y.
Bitmap ToBitmap(const Canvas& sheet) {
  Bitmap out;
  out.width = sheet.width();
  out.height = sheet.height();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Color c = sheet.At(x, out.height - 1 - y);
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      // Clamping comes first because a colour outside 0 to 1 would not fit a byte; the cast then
      // cuts the fraction, so 0.5 becomes 127.
      p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255);
      p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255);
      p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255);
      p[3] = 255;
    }
  return out;
}

// Fills the grid row by row, keeping a strip of kLabelH rows in each cell for its label. A picture
// larger than the cell is cut off and a smaller one leaves the grey showing, so callers with
// another frame size must pass it. The column count must not be zero.
Bitmap Compose(const std::vector<Cell>& cells, int columns, int cellW = kCellW, int cellH = kCellH) {
  // Rounds up so a partly filled last row still gets its space: 11 cells in 5 columns make 15 / 5
  // = 3 rows.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const int rowH = cellH + kLabelH;
  Canvas sheet(columns * cellW, rows * rowH, Color{0.15f, 0.16f, 0.15f, 1});
  for (size_t i = 0; i < cells.size(); ++i) {
    // With 5 default columns, cell 7 is in column 2 of row 1, at x 640 and y 262.
    const int cx = static_cast<int>(i) % columns * cellW, cy = static_cast<int>(i) / columns * rowH;
    const Bitmap& b = cells[i].image;
    for (int y = 0; y < b.height && y < cellH; ++y)
      for (int x = 0; x < b.width && x < cellW; ++x) sheet.Set(cx + x, cy + (cellH - 1 - y), b.At(x, y));
    sheet.Text(cells[i].label, static_cast<float>(cx + 8), static_cast<float>(cy + cellH + 16), 15,
               Color::white());
  }
  return ToBitmap(sheet);
}

// How much of the frame the model covers, as a share of pixels unlike the background.
float Coverage(const Bitmap& b, Color background) {
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      // The three channel differences are added up, and the small threshold keeps rounding in the
      // stored colours from counting as model.
      const Color c = b.At(x, y);
      if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 0.06f)
        ++n;
    }
  // An empty bitmap would divide zero by zero, so the caller checks for that first.
  return static_cast<float>(n) / static_cast<float>(b.width * b.height);
}

void WriteSheet(const char* file, const Bitmap& sheet) { test::KeepScreenshot(file, sheet); }

TEST_F(ArtSheetTest, EveryModelRendersAsItsOwnAnimal) {
  std::vector<Cell> cells;
  for (Species s : kAllSpecies) {
    SCOPED_TRACE(std::string(ModelName(s)));
    Bitmap b = Shoot(s, 0);
    ASSERT_FALSE(b.empty());
    // Framed to fill a good part of the picture, and never the whole of it.
    const float covered = Coverage(b, camera->backgroundColor);
    EXPECT_GT(covered, 0.05f);
    EXPECT_LT(covered, 0.7f);
    // The bitmap is moved away here, so anything measured on it has to come before.
    cells.push_back({std::move(b), std::string(ModelName(s))});
  }
  WriteSheet("animals.png", Compose(cells, 5));
}

TEST_F(ArtSheetTest, EverySkinOfThePlayableAnimals) {
  std::vector<Cell> cells;
  const Species playable[] = {Species::Wolf, Species::Fox,   Species::Bear,
                              Species::Lion, Species::Tiger, Species::WolfCub};
  for (Species s : playable) {
    // Five is also the number of columns, so an animal with exactly five skins fills one row of
    // the sheet.
    ASSERT_GE(SkinCount(s), 5);
    for (int k = 0; k < SkinCount(s); ++k)
      cells.push_back({Shoot(s, k), std::string(ModelName(s)) + " - " + std::string(SkinName(s, k))});
  }
  WriteSheet("animals-skins.png", Compose(cells, 5));
}

// The pictures the menus and the HUD show: species badges, attack badges, every skin's portrait
// and the title logo, drawn on the CPU.
TEST_F(ArtSheetTest, IconsPortraitsAndLogo) {
  const int icon = 96;
  // 1440 by 754: four rows of 15 icons take the first 384 rows, and the logo starts 20 below them.
  Canvas sheet(15 * icon, icon * 4 + 40 + 330, Color{0.15f, 0.16f, 0.15f, 1});
  // Scales by picking the nearest lower texel, without smoothing, and flips the rows because
  // textures and the canvas count them in opposite directions. Blending lets the grey show through
  // transparent parts.
  auto paste = [&](const Sprite& sp, int x0, int y0, int size) {
    const Texture& t = *sp.texture;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Color c = t.GetPixel(x * t.width() / size, (size - 1 - y) * t.height() / size);
        sheet.Blend(x0 + x, y0 + y, c);
      }
  };
  int col = 0;
  for (Species s : kAllSpecies) {
    auto sp = SpeciesIcon(s);
    ASSERT_TRUE(sp && sp->texture);
    paste(*sp, col++ * icon, 0, icon);
  }
  col = 0;
  for (const char* a : {"Bite", "Claw Swipe", "Pounce", "Howl", "Lunge", "Frenzy"})
    paste(*AttackIcon(a), col++ * icon, icon, icon);
  col = 0;
  // Portraits use rows 2 and 3, which hold 30, exactly six animals with five skins. More would
  // wrap into the strip where the logo is drawn.
  int row = 2;
  for (Species s :
       {Species::Wolf, Species::Fox, Species::Bear, Species::Lion, Species::Tiger, Species::WolfCub})
    for (int k = 0; k < SkinCount(s); ++k) {
      paste(*SkinPortrait(s, k), col * icon, row * icon, icon);
      if (++col == 15) col = 0, ++row;
    }
  // Drawn at its own size, not scaled, so a logo taller than 350 rows would pass the bottom of the
  // sheet.
  const Sprite& logo = *TitleLogo();
  const int lw = logo.texture->width(), lh = logo.texture->height();
  for (int y = 0; y < lh; ++y)
    for (int x = 0; x < lw; ++x)
      sheet.Blend(200 + x, icon * 4 + 20 + y, logo.texture->GetPixel(x, lh - 1 - y));
  WriteSheet("animals-icons.png", ToBitmap(sheet));
}

// The two ground looks with their weather, and a few animals in the clearing.
TEST_F(ArtSheetTest, TerrainLooksWithWeather) {
  const int w = 800, h = 450;
  // The device and the camera's screen size are changed together, so the picture's proportions
  // match the frame that is read back.
  device->Resize(w, h);
  Camera::SetScreenSize(w, h);
  camera->clearFlags = CameraClearFlags::Skybox;
  camera->fieldOfView = 50;
  auto* sky = GameObject::Create("Sky")->AddComponent<SkyController>();
  sky->sun = Light::sun();
  std::vector<Cell> cells;
  for (TerrainLook look : {TerrainLook::Forest, TerrainLook::Snow}) {
    // The hour also picks the weather: the value below 12 gives a clear scene with no particles,
    // the one above it rain or snow.
    for (float hour : {10.0f, 16.5f}) {
      TerrainOptions o;
      o.size = 160;
      BuiltTerrain t = BuildTerrain(look, o);
      GameObject* weather =
          BuildWeatherEffect(look == TerrainLook::Snow ? WeatherEffect::Snow : WeatherEffect::Rain);
      weather->GetComponent<ParticleSystem>()->maxParticles = hour > 12 ? 1500 : 0;
      std::vector<GameObject*> animals;
      const Species herd[] = {Species::Wolf, Species::Zebra, Species::Zebra, Species::Giraffe,
                              Species::Elephant};
      for (int i = 0; i < 5; ++i) {
        // Opponents come from their templates, so their health bars show (one zebra is hurt).
        GameObject* a = i == 0 ? BuildAnimalModel(herd[i], 0) : Instantiate(BuildOpponentTemplate(herd[i]));
        if (i == 1) a->GetComponent<CreatureAI>()->startingHealth *= 2.5f;  // shows as 40% left
        // The herd stands at x -9, -4, 1, 6 and 11, with z switching between 6 and 10 so
        // neighbours overlap less. The collider's height at that spot then puts each animal on the
        // ground.
        const Vector3 at{-9.0f + i * 5.0f, 0, 6.0f + (i % 2) * 4.0f};
        a->transform()->SetPosition(at + Vector3(0, t.collider->HeightAt(at.x, at.z), 0));
        a->transform()->SetRotation(Quat::Euler(0, 200.0f + i * 25.0f, 0));
        animals.push_back(a);
      }
      sky->SetTimeOfDay(hour);
      sky->SetWeather(
          hour > 12 ? (look == TerrainLook::Snow ? SkyWeather::Snow : SkyWeather::Rain) : SkyWeather::Clear,
          0);
      camera->transform()->SetPosition({0, 7, -11});
      camera->transform()->LookAt(Vector3(0, 2, 12));
      for (int i = 0; i < 4; ++i) engine.Frame(1.0f / 60.0f);
      Bitmap b = render->ReadFrame();
      ASSERT_FALSE(b.empty());
      cells.push_back(
          {std::move(b),
           std::string(look == TerrainLook::Forest ? "forest" : "snow") +
               (hour > 12 ? ", evening, " + std::string(look == TerrainLook::Snow ? "snow" : "rain")
                          : ", morning, clear")});
      // Everything built for this picture goes before the next pass, which sets up its terrain and
      // herd in the same place. The sky stays and is given a new hour and weather each time.
      Destroy(t.root);
      Destroy(weather);
      for (GameObject* a : animals) Destroy(a);
      engine.Frame(1.0f / 60.0f);
    }
  }
  // The real frame size is passed because the default cell would crop each picture to 320 by 240.
  // Two columns put morning beside evening, with forest in the first row and snow in the second.
  WriteSheet("animals-terrain.png", Compose(cells, 2, w, h));
}

}  // namespace
}  // namespace bf::art
