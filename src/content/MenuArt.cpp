/*
 * Generates the menu's animals and pictures in code, mostly from their names. A model name picks a
 * Shape, from which BuildBody lofts a mesh; a skin name picks a Palette, from which PaintSkin
 * paints the coat for both the animal's texture and its round swatch. Results are kept in
 * function-local statics for the run, so callers share them and a change to one shows everywhere
 * it is used. ResolveAnimalArt fills gaps in the catalogue with these pictures, and
 * LendShowroomModels swaps catalogue models for these animals until its loan component is
 * destroyed.
 */
#include "content/MenuArt.h"

#include <cmath>
#include <map>
#include <string>

#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "core/AnimalBody.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::menuart {
namespace {

using art::Mix;
using art::Ring;
using art::Shade;

struct Shape {
  float length = 1.1f;   // body, nose to tail root
  float girth = 0.26f;   // body radius
  float leg = 0.5f;
  float legWidth = 0.07f;
  float head = 0.2f;
  float snout = 0.18f;
  float ear = 0.14f;
  float tail = 0.5f;
  float tailWidth = 0.06f;
  bool mane = false;
  Color base{0.55f, 0.55f, 0.58f, 1};
  Color belly{0.85f, 0.84f, 0.8f, 1};
};

// A branch overrides the fields it names and the rest keep their defaults. An unknown name gets
// the default animal, and so does "wolf", which has no branch.
Shape ShapeOf(std::string_view model) {
  Shape s;
  if (model == "fox") {
    s.length = 0.9f, s.girth = 0.2f, s.leg = 0.38f, s.legWidth = 0.05f, s.head = 0.17f, s.snout = 0.2f, s.ear = 0.16f;
    s.tail = 0.55f, s.tailWidth = 0.11f, s.base = {0.85f, 0.42f, 0.13f, 1}, s.belly = {0.97f, 0.94f, 0.88f, 1};
  } else if (model == "bear") {
    s.length = 1.4f, s.girth = 0.42f, s.leg = 0.5f, s.legWidth = 0.13f, s.head = 0.27f, s.snout = 0.14f, s.ear = 0.08f;
    s.tail = 0.12f, s.tailWidth = 0.07f, s.base = {0.36f, 0.24f, 0.15f, 1}, s.belly = {0.46f, 0.33f, 0.22f, 1};
  } else if (model == "lion") {
    s.length = 1.35f, s.girth = 0.3f, s.leg = 0.58f, s.legWidth = 0.09f, s.head = 0.25f, s.snout = 0.14f, s.ear = 0.08f;
    s.tail = 0.7f, s.tailWidth = 0.04f, s.mane = true, s.base = {0.82f, 0.64f, 0.36f, 1}, s.belly = {0.93f, 0.83f, 0.62f, 1};
  } else if (model == "tiger") {
    s.length = 1.45f, s.girth = 0.3f, s.leg = 0.52f, s.legWidth = 0.09f, s.head = 0.24f, s.snout = 0.13f, s.ear = 0.08f;
    s.tail = 0.75f, s.tailWidth = 0.05f, s.base = {0.93f, 0.5f, 0.12f, 1}, s.belly = {0.97f, 0.95f, 0.9f, 1};
  }
  return s;
}

// Builds the body facing +Z with the feet on y = 0.
std::shared_ptr<Mesh> BuildBody(const Shape& s, const char* name) {
  art::MeshBuilder b;
  // The height of the torso's middle. With the defaults it is 0.5 + 0.26 * 0.6 = 0.656, so the
  // underside hangs at about 0.40, below the leg length of 0.5, and the legs start well inside the
  // body.
  const float hip = s.leg + s.girth * 0.6f;
  const float back = -s.length * 0.5f, front = s.length * 0.5f;
  // Torso.
  b.Loft({{{0, hip, back - 0.05f}, s.girth * 0.5f, s.girth * 0.5f},
          {{0, hip + 0.02f, back + 0.12f}, s.girth * 0.9f, s.girth * 0.95f},
          {{0, hip, 0}, s.girth * 0.95f, s.girth},
          {{0, hip + 0.04f, front - 0.12f}, s.girth, s.girth * 1.08f},
          {{0, hip + 0.06f, front}, s.girth * 0.7f, s.girth * 0.8f}},
         8);
  // Neck and head.
  const Vector3 headAt{0, hip + s.girth * 0.9f + s.head * 0.4f, front + s.head * 0.7f};
  b.Loft({{{0, hip + 0.05f, front - 0.05f}, s.girth * 0.62f, s.girth * 0.7f},
          {headAt + Vector3(0, -s.head * 0.2f, -s.head * 0.5f), s.head * 0.8f, s.head * 0.85f}},
         7, false, false);
  b.Ellipsoid(headAt, {s.head * 0.95f, s.head * 0.85f, s.head}, 8, 5);
  b.Loft({{headAt + Vector3(0, -s.head * 0.15f, s.head * 0.6f), s.head * 0.55f, s.head * 0.45f},
          {headAt + Vector3(0, -s.head * 0.3f, s.head * 0.6f + s.snout), s.head * 0.3f, s.head * 0.25f}},
         6);
  if (s.mane) {
    // Colour and detail stay in force on the builder until changed, so both are put back after the
    // mane; otherwise the ears would come out brown as well.
    b.SetColor({0.55f, 0.33f, 0.14f, 1});
    b.SetDetail(true);
    b.Ellipsoid(headAt + Vector3(0, -0.02f, -s.head * 0.35f), {s.head * 1.55f, s.head * 1.5f, s.head * 0.9f}, 9, 5);
    b.SetDetail(false);
    b.SetColor(Color::white());
  }
  // Ears.
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 root = headAt + Vector3(side * s.head * 0.5f, s.head * 0.65f, -s.head * 0.2f);
    b.Blade(root + Vector3(-s.ear * 0.35f, 0, 0), root + Vector3(s.ear * 0.35f, 0, 0),
            root + Vector3(side * s.ear * 0.25f, s.ear, -s.ear * 0.1f), 0.025f);
  }
  // Eyes and nose.
  b.SetDetail(true);
  b.SetColor({0.08f, 0.06f, 0.05f, 1});
  for (float side : {-1.0f, 1.0f})
    b.Gem(headAt + Vector3(side * s.head * 0.55f, s.head * 0.25f, s.head * 0.65f), s.head * 0.12f);
  b.Gem(headAt + Vector3(0, -s.head * 0.25f, s.head * 0.6f + s.snout + 0.01f), s.head * 0.16f);
  b.SetColor(Color::white());
  b.SetDetail(false);
  // Legs.
  for (float z : {back + 0.14f, front - 0.14f})
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * s.girth * 0.55f;
      b.Loft({{{x, hip, z}, s.legWidth * 1.4f, s.legWidth * 1.5f},
              {{x, s.leg * 0.45f, z + 0.02f}, s.legWidth, s.legWidth},
              {{x, 0.03f, z + 0.04f}, s.legWidth * 0.95f, s.legWidth * 1.1f}},
             6);
    }
  // Tail.
  b.Loft({{{0, hip + 0.05f, back - 0.02f}, s.tailWidth, s.tailWidth},
          {{0, hip - s.tail * 0.25f, back - s.tail * 0.55f}, s.tailWidth * 1.2f, s.tailWidth * 1.2f},
          {{0, hip - s.tail * 0.6f, back - s.tail * 0.8f}, s.tailWidth * 0.3f, s.tailWidth * 0.3f}},
         5);
  // These bounds turn positions into texture coordinates: u runs from behind the tail to in front
  // of the nose, v from the ground to the ear tips. With the defaults z runs from -1.05 to 1.07,
  // so mid-body lands at about u = 0.5. v needs its clamp because the lion's mane rises 0.355
  // above the head's centre, while top lies 0.25 + 0.08 = 0.33 above it.
  const float top = headAt.y + s.head + s.ear;
  const float zmin = back - s.tail, zmax = headAt.z + s.head + s.snout;
  return b.Finish(
      name, Vector3(0, 0, 0),
      [&](Vector3 p) { return Vector2((p.z - zmin) / (zmax - zmin), std::clamp(p.y / top, 0.0f, 1.0f)); },
      Vector2(0.5f, 0.5f));
}

struct Palette {
  Color back, side, belly;
  int pattern = 0;  // 0 plain, 1 stripes, 2 spots, 3 saddle
};

// The species in a skin name ("tiger-skin-3" -> "tiger") and the skin number.
std::pair<std::string, int> ParseSkinName(std::string_view name) {
  // Without the marker the whole name is the species and the skin is 0, the natural coat. The 6
  // added below is the length of "-skin-".
  const size_t at = name.find("-skin-");
  if (at == std::string_view::npos) return {std::string(name), 0};
  int k = 0;
  for (char c : name.substr(at + 6))
    if (c >= '0' && c <= '9') k = k * 10 + (c - '0');
  return {std::string(name.substr(0, at)), k};
}

// Skins repeat every five numbers: 0, 5 and 10 are the species' own colours. Cases 1 and 2 keep
// the species' pattern, read from the old p before the assignment replaces it, while 3 and 4 set
// spots and stripes whatever the animal. "tiger-skin-6" gives 6 % 5 = 1: snow colours with the
// tiger's stripes.
Palette PaletteOf(std::string_view name) {
  const auto [species, k] = ParseSkinName(name);
  const Shape s = ShapeOf(species);
  Palette p{Shade(s.base, 0.7f), s.base, s.belly, species == "tiger" ? 1 : species == "wolf" ? 3 : 0};
  switch (k % 5) {
    case 1: p = {{0.78f, 0.8f, 0.84f, 1}, {0.93f, 0.94f, 0.96f, 1}, {1, 1, 1, 1}, p.pattern}; break;        // snow
    case 2: p = {{0.07f, 0.07f, 0.08f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.42f, 0.4f, 0.38f, 1}, p.pattern}; break;  // shadow
    case 3: p = {{0.75f, 0.5f, 0.1f, 1}, {0.98f, 0.78f, 0.3f, 1}, {1, 0.94f, 0.7f, 1}, 2}; break;            // gold
    case 4: p = {{0.15f, 0.2f, 0.5f, 1}, {0.3f, 0.45f, 0.85f, 1}, {0.75f, 0.85f, 1, 1}, 1}; break;            // frost
    default: break;
  }
  return p;
}

art::Canvas PaintSkin(std::string_view name, int size) {
  const Palette p = PaletteOf(name);
  art::Canvas c(size, size);
  // The same name gives the same coat throughout a run, but std::hash promises nothing between
  // builds or platforms, so exact pixels must not be relied on.
  const unsigned seed = static_cast<unsigned>(std::hash<std::string_view>{}(name));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = 1.0f - (y + 0.5f) / size;  // v up, as the model's UVs
      // Belly colour up to v = 0.3, a blend to the side colour until 0.62, then a blend to the
      // back. Both branches meet at the pure side colour, so no seam shows; at v = 0.46 the pixel
      // is half belly, half side.
      Color col = v > 0.62f ? Mix(p.side, p.back, (v - 0.62f) / 0.38f) : Mix(p.belly, p.side, std::clamp((v - 0.3f) / 0.32f, 0.0f, 1.0f));
      const float n = art::Fbm(u * 6, v * 6, seed, 3);
      col = Shade(col, 0.85f + 0.3f * n);
      // 38 radians along u make about six stripes, the noise bends them, and the threshold of 0.55
      // darkens a little under a third of each period. Below v = 0.35 the coat stays plain.
      if (p.pattern == 1 && v > 0.35f && std::sin(u * 38 + art::ValueNoise(u * 5, v * 5, seed) * 3) > 0.55f)
        col = Shade(col, 0.18f);
      if (p.pattern == 2 && v > 0.35f) {
        const Vector2 d = art::Voronoi(u * 14, v * 14, seed);
        if (d.x < 0.22f) col = Shade(col, 0.35f);
      }
      if (p.pattern == 3 && v > 0.72f && u > 0.3f && u < 0.7f) col = Mix(col, Shade(p.back, 0.6f), 0.6f);
      col.a = 1;
      c.Set(x, y, col);
    }
  return c;
}

// make runs only on a miss, and the name alone is the key, so each kind of result needs a map of
// its own. Nothing here removes an entry.
template <typename T>
std::shared_ptr<T> Cached(std::map<std::string, std::shared_ptr<T>>& cache, std::string_view name, auto make) {
  auto it = cache.find(std::string(name));
  if (it != cache.end()) return it->second;
  auto made = make();
  cache.emplace(std::string(name), made);
  return made;
}

std::shared_ptr<Sprite> FromCanvas(const art::Canvas& c, const std::string& name) {
  return Sprite::Create(c.ToTexture(name), name);
}

}  // namespace

std::shared_ptr<Texture> SkinTexture(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  return Cached(cache, name, [&] { return PaintSkin(name, 64).ToTexture(std::string(name)); });
}

std::shared_ptr<Sprite> SkinSwatch(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return Cached(cache, name, [&] {
    const art::Canvas skin = PaintSkin(name, 128);
    art::Canvas c(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float dx = x + 0.5f - 64, dy = y + 0.5f - 64, r = std::sqrt(dx * dx + dy * dy);
        // Soft edge: full cover up to r = 59, half at 59.5, none from 60 outwards.
        const float cover = std::clamp(60.0f - r, 0.0f, 1.0f);
        // Rows 38 to 101 of the skin are stretched over the full height, so the swatch shows the
        // coat's middle, from lower back to belly; swatch row 64 takes skin row 70.
        if (cover > 0) c.Blend(x, y, skin.At(x, std::clamp(38 + y / 2, 0, 127)), cover);
      }
    c.StrokeCircle({64, 64}, 60, 4, {1, 1, 1, 0.9f});
    return FromCanvas(c, std::string(name));
  });
}

std::shared_ptr<Sprite> AttackIcon(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return Cached(cache, name, [&] {
    // The part after the last dash names the attack: "wolf-bite" gives "bite" and the letter B. A
    // name without a dash is used whole, and one ending in a dash leaves an empty word, drawn as a
    // question mark.
    std::string_view word = name.substr(name.rfind('-') == std::string_view::npos ? 0 : name.rfind('-') + 1);
    const unsigned h = static_cast<unsigned>(std::hash<std::string_view>{}(word));
    const Color hue{0.35f + 0.5f * art::Hash01(static_cast<int>(h % 97), 1, 7), 0.25f + 0.4f * art::Hash01(static_cast<int>(h % 89), 2, 7),
                    0.2f + 0.5f * art::Hash01(static_cast<int>(h % 83), 3, 7), 1};
    art::Canvas c(128, 128);
    c.RadialBadge({64, 64}, 60, Shade(hue, 1.4f), Shade(hue, 0.6f), {1, 1, 1, 1}, 4);
    // Three claw marks, then the attack's initial.
    for (int i = -1; i <= 1; ++i)
      c.Line({40.0f + i * 18, 30}, {58.0f + i * 18, 98}, 6, {1, 1, 1, 0.35f});
    std::string letter(1, word.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
    const float w = art::Canvas::MeasureText(letter, 64);
    c.Text(letter, 64 - w / 2, 86, 64, {1, 1, 1, 1});
    return FromCanvas(c, std::string(name));
  });
}

std::shared_ptr<Sprite> Coin() {
  static std::shared_ptr<Sprite> s = [] {
    art::Canvas c(64, 64);
    c.FillCircle({32, 32}, 30, {0.72f, 0.5f, 0.05f, 1});
    c.FillCircle({32, 32}, 25, {1.0f, 0.8f, 0.2f, 1});
    c.StrokeCircle({32, 32}, 18, 3, {0.8f, 0.58f, 0.08f, 1});
    return FromCanvas(c, "coin");
  }();
  return s;
}

std::shared_ptr<Sprite> Diamond() {
  static std::shared_ptr<Sprite> s = [] {
    art::Canvas c(64, 64);
    c.FillPolygon({{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}}, {0.2f, 0.6f, 1.0f, 1});
    c.FillPolygon({{14, 22}, {50, 22}, {32, 56}}, {0.1f, 0.42f, 0.9f, 1});
    c.FillPolygon({{24, 10}, {40, 10}, {32, 22}}, {0.7f, 0.9f, 1.0f, 1});
    return FromCanvas(c, "diamond");
  }();
  return s;
}

std::shared_ptr<Sprite> Arrow(bool right) {
  static std::shared_ptr<Sprite> sprites[2];
  auto& s = sprites[right ? 1 : 0];
  if (!s) {
    art::Canvas c(64, 64);
    // d mirrors the strokes about x = 32: the right arrow runs 24, 42, 24 and the left one 40, 22,
    // 40.
    const float d = right ? 1.0f : -1.0f;
    c.Line({32 - 8 * d, 14}, {32 + 10 * d, 32}, 8, Color::white());
    c.Line({32 + 10 * d, 32}, {32 - 8 * d, 50}, 8, Color::white());
    s = FromCanvas(c, right ? "arrow-right" : "arrow-left");
  }
  return s;
}

GameObject* AnimalTemplate(std::string_view model, float scale) {
  static std::map<std::pair<std::string, float>, Ref<GameObject>> cache;
  const auto key = std::make_pair(std::string(model), scale);
  // The Ref is tested as well as the key, because a template can be destroyed while its entry
  // stays. It is then rebuilt from the cached mesh and texture, and the plain assignment at the
  // end replaces the dead entry, which emplace would not do.
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second.get();
  static std::map<std::string, std::shared_ptr<Mesh>> meshes;
  auto mesh = Cached(meshes, model, [&] { return BuildBody(ShapeOf(model), std::string(model).c_str()); });
  GameObject* root = GameObject::CreateTemplate(std::string(model));
  root->transform()->SetLocalScale({scale, scale, scale});
  GameObject* bodyObject = GameObject::Create("Body", root->transform());
  auto* renderer = bodyObject->AddComponent<SkinnedMeshRenderer>();
  renderer->sharedMesh = mesh;
  renderer->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
  renderer->sharedMaterial->mainTexture = SkinTexture(std::string(model) + "-skin-0");
  root->AddComponent<AnimalBody>()->AnimalBodyMesh = renderer;
  cache[key] = root;
  return root;
}

namespace {

// Holds the models the showroom replaced, to put them back when the menu scene ends.
class ShowroomModelLoan : public Component {
 public:
  Ref<CharacterManager> owner;
  std::vector<std::pair<size_t, Ref<GameObject>>> lent;  // animal index, its model before the loan

  void OnDestroy() override {
    // The manager may be gone first, and then there is nothing to restore. The index is checked
    // too, in case the list has become shorter.
    CharacterManager* m = owner.get();
    if (!m) return;
    for (auto& [i, before] : lent)
      if (i < m->Characters.size()) m->Characters[i].CharacterModel.value = before;
  }
};

}  // namespace

void LendShowroomModels(CharacterManager& owner) {
  auto* loan = GameObject::Create("ShowroomModels")->AddComponent<ShowroomModelLoan>();
  loan->owner = &owner;
  for (size_t i = 0; i < owner.Characters.size(); ++i) {
    CharacterManager::Character& c = owner.Characters[i];
    GameObject* model = c.CharacterModel.get();
    // Empty models and those with an AnimalController, even on an inactive child, are replaced;
    // other models stay. The templates made here have no controller, so a second call lends
    // nothing more.
    if (model && !model->GetComponentInChildren<AnimalController>(true)) continue;
    // The old value is saved before it is overwritten, even when empty, so the end of the loan
    // restores exactly what was there.
    loan->lent.emplace_back(i, c.CharacterModel.value);
    c.CharacterModel.value = AnimalTemplate(c.CharacterModel.name);
  }
}

// Only empty pictures are filled, so art set earlier is kept and calling this again changes
// nothing.
void ResolveAnimalArt(std::vector<CharacterManager::Character>& animals) {
  for (CharacterManager::Character& c : animals) {
    for (CharacterManager::CharacterTexture& t : c.CharacterTextures) {
      if (!t.AnimalTexture.value) t.AnimalTexture.value = SkinTexture(t.AnimalTexture.name);
      if (!t.AnimalSprite.value) t.AnimalSprite.value = SkinSwatch(t.AnimalSprite.name);
    }
    for (CharacterManager::CharacterSpecailAttack& a : c.CharacterAttack)
      if (!a.AttackImage.value) a.AttackImage.value = AttackIcon(a.AttackImage.name);
  }
}

}  // namespace bf::menuart
