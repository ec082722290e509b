// A returning player's store with one saved value out of range or absurd (an edited file, a value
// left by an older build): the menu starts, its play button runs, a mission starts and plays, and
// the way home leads back to the menu, all with the game's own content and scenes, drawn offscreen.
// Each case also checks what the game does with the value instead of reading past a catalogue.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "content/Game.h"
#include "core/AnimalBody.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "core/SpecialAttackButton.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/Screenshots.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kLevels = 30;  // data/levels.json

std::shared_ptr<const Texture> BodyTexture(GameObject* model) {
  auto* body = model ? model->GetComponentInChildren<AnimalBody>(true) : nullptr;
  SkinnedMeshRenderer* mesh = body ? body->AnimalBodyMesh.get() : nullptr;
  const Material* m = mesh ? mesh->drawnMaterial() : nullptr;
  return m ? m->mainTexture : nullptr;
}

class BadStoredValuesTest;

struct Case {
  const char* name;
  std::function<void()> plant;  // written over a returning player's progress
  bool playable;                // the stored current level is one of the catalogue's
  std::function<void(BadStoredValuesTest&)> menu = {}, mission = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadStoredValuesTest : public ::testing::TestWithParam<Case> {
 public:
  static void SetUpTestSuite() {
    auto content = std::make_shared<GameContent>();
    std::string error;
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
    content_ = content;
  }
  static void TearDownTestSuite() { content_.reset(); }

  void TearDown() override { Shutdown(); }

  // One run of the game on the data folder: store, log, the platform and the three scenes.
  void Boot() {
    std::string error;
    store_ = PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
    engine_ = std::make_unique<Engine>();
    engine_->log.OpenFile(dir_ / "brakenfell.log");
    es_ = InstallUI(*engine_);
    engine_->AddSubsystem(std::make_unique<PhysicsWorld>());
    engine_->AddSubsystem(std::make_unique<AudioMixer>());
    device_ = GraphicsDevice::CreateOffscreen(640, 360, &error);
    ASSERT_TRUE(device_) << error;
    render_ = engine_->AddSubsystem(std::make_unique<RenderSystem>());
    render_->AttachDevice(device_.get());
    render_->drawEnabled = false;  // drawn on demand only: a few frames per case
    render_->AddOverlayProvider([this](DrawList2D& ui) {
      ui.quads.insert(ui.quads.end(), es_->drawList().quads.begin(), es_->drawList().quads.end());
    });
    engine_->GetSubsystem<InputState>()->SetScreenSize(640, 360);
    Camera::SetScreenSize(640, 360);
    RegisterScenes(*engine_, content_);
    Time::SetTimeScale(1);
  }
  void Shutdown() {
    engine_.reset();
    device_.reset();
    if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
    store_.reset();
    RenderSettings::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrame);
  }
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  // Draws the current frame (every text laid out, every skin bound) and keeps it as a picture.
  void Draw(const char* file) {
    render_->DrawFrame();
    ASSERT_TRUE(render_->frameDrawn());
    std::string error;
    EXPECT_TRUE(WritePng(dir_ / file, render_->ReadFrame(), &error)) << error;
    KeepScreenshot(std::string(GetParam().name) + "-" + file, render_->ReadFrame());
  }

  bool LoggedError(std::string_view line) const {
    for (const LogLine& l : engine_->log.Lines())
      if (l.level == LogLevel::Error && l.text == line) return true;
    return false;
  }
  int Logged(std::string_view line) const { return engine_->log.Count(line); }

  static MainMenuManager& menu() { return *MainMenuManager::Instance; }
  static GameManager& gm() { return *GameManager::Instance; }
  static const CharacterManager::Character& Animal(int i) { return content_->animals.at(static_cast<size_t>(i)); }
  static GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  static std::shared_ptr<const Texture> Skin(int animal, int k) {
    return CharacterManager::Instance->Characters.at(static_cast<size_t>(animal)).CharacterTextures.at(static_cast<size_t>(k)).AnimalTexture.value;
  }
  static std::shared_ptr<const Texture> Template(int animal) {
    return BodyTexture(CharacterManager::Instance->Characters.at(static_cast<size_t>(animal)).CharacterModel.get());
  }
  std::vector<int> ShownAttackButtons() const {
    std::vector<int> shown;
    for (size_t a = 0; a < gm().AttackButton.size(); ++a)
      if (gm().AttackButton[a] && gm().AttackButton[a]->activeSelf()) shown.push_back(static_cast<int>(a));
    return shown;
  }

  static inline std::shared_ptr<const GameContent> content_;
  TempDir dir_{"bf-badvalues"};
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GraphicsDevice> device_;
  RenderSystem* render_ = nullptr;
  EventSystem* es_ = nullptr;
};

TEST_P(BadStoredValuesTest, MenuAndMissionStartAndDoTheSoundThing) {
  const Case& c = GetParam();
  // An installation that has been played once: defaults written, the name and first skin chosen.
  ASSERT_NO_FATAL_FAILURE(Boot());
  engine_->LoadSceneNow(1);
  Step(30);
  GlobalValues::PlayerPanel = 1;
  GlobalValues::WolfTexturePanelFirstTime = 1;
  GlobalValues::PlayerName = "Aurora";
  c.plant();
  Shutdown();

  // The next start with the bad value in the store, through the splash.
  ASSERT_NO_FATAL_FAILURE(Boot());
  engine_->LoadSceneNow(0);
  ASSERT_TRUE(StepUntil([] { return SceneManager::activeBuildIndex() == 1; }, 12));
  Step(30);  // the start-up routine and the cub's skin
  ASSERT_TRUE(MainMenuManager::Instance);
  menu().AcceptPrivacyPolicy();
  Step();
  EXPECT_TRUE(menu().MainMenuPanels->activeSelf());
  ASSERT_TRUE(menu().SpawnedCharacterModel) << "no animal in the showroom";
  ASSERT_NO_FATAL_FAILURE(Draw("menu.png"));
  if (c.menu) c.menu(*this);

  // The customisation panel shows the stored progress and the name field.
  menu().LoadCustomizepanel();
  Step();
  if (AnimalCutomization* panel = AnimalCutomization::Instance.get()) panel->DestroyPanelModel();

  // The play button.
  menu().OnPlay();
  const bool loaded = StepUntil([] { return SceneManager::activeBuildIndex() == 2 && GameManager::Instance; }, 9);
  EXPECT_EQ(loaded, c.playable);
  if (!c.playable) {
    EXPECT_FALSE(menu().LoadingScreen->activeSelf()) << "the loading overlay stays up for a level that is not there";
    EXPECT_TRUE(LoggedError(fmt::format("LoadingWait: no level {} to play (the catalogue has {})",
                                        static_cast<int>(GlobalValues::CurrentLevel), kLevels)));
    // A mission started anyway (another way in) with the same store.
    SceneManager::LoadSceneAsync(2);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameManager::Instance); }, 2));
  }
  Step(2);
  ASSERT_TRUE(gm().SpawnedCharacterModel) << "no player's animal in the mission";
  ASSERT_NO_FATAL_FAILURE(Draw("mission.png"));
  if (c.mission) c.mission(*this);

  // A few seconds of play, then home to the menu.
  gm().OnContinue();
  Step(90);
  ASSERT_NO_FATAL_FAILURE(Draw("play.png"));
  gm().OnHome();
  ASSERT_TRUE(StepUntil([] { return SceneManager::activeBuildIndex() == 1 && MainMenuManager::Instance; }, 8));
  Step(30);
  EXPECT_TRUE(MainMenuManager::Instance->SpawnedCharacterModel);
}

// The mission of a stored level index outside the catalogue sets nothing up, says so once, and
// its level skip neither overflows nor starts anything: it leads home.
void NoLevelSetUp(BadStoredValuesTest& t) {
  const int level = GlobalValues::CurrentLevel;
  EXPECT_EQ(t.Logged(fmt::format("No level at index {} (the catalogue has {})", level, kLevels)), 1);
  EXPECT_TRUE(FindObjectsOfType<AI_Relation>().empty());
  EXPECT_TRUE(t.gm().QuestList.empty());
  EXPECT_FALSE(t.gm().MissionObjectivePanel->activeSelf());
  EXPECT_FALSE(t.gm().TimePanel->activeSelf());
  t.gm().RewardLevel();
  const int next = GlobalValues::CurrentLevel;
  EXPECT_GE(next, level) << "the next level index overflowed";
  if (next == 0) {
    // Skipped from before the first level: the first level is the next one, started in a fresh scene.
    const uint64_t before = t.gm().GetInstanceID();
    ASSERT_TRUE(t.StepUntil([&] { return GameManager::Instance && GameManager::Instance->GetInstanceID() != before; }, 2));
    t.Step(1);
    EXPECT_EQ(t.gm().QuestList.size(), t.content_->levels.at(0).Opponents.size());
    return;
  }
  EXPECT_TRUE(t.gm().LaodingGame->activeSelf()) << "the level skip does not lead home";
  EXPECT_TRUE(FindObjectsOfType<AI_Relation>().empty());
  ASSERT_TRUE(t.StepUntil([] { return SceneManager::activeBuildIndex() == 1; }, 8));
  ASSERT_TRUE(t.StepUntil([] { return MainMenuManager::Instance && MainMenuManager::Instance->SpawnedCharacterModel; }, 2));
  SceneManager::LoadSceneAsync(2);
  ASSERT_TRUE(t.StepUntil([] { return GameManager::Instance && GameManager::Instance->SpawnedCharacterModel; }, 2));
}

// The played animal wears its first skin in the mission; the showroom leaves its template's own.
void FirstSkinWorn(BadStoredValuesTest& t) {
  const int k = PlayerPrefs::GetInt("CharacterTextureIndex0");
  EXPECT_TRUE(t.LoggedError(fmt::format("Animal 0 has no skin {} (it has 5); its first skin is worn", k)));
  EXPECT_EQ(BodyTexture(t.gm().SpawnedCharacterModel.get()), BadStoredValuesTest::Skin(0, 0));
  EXPECT_EQ(t.gm().PlayerImage->sprite, CharacterManager::Instance->Characters[0].CharacterTextures[0].AnimalSprite.value);
}
void TemplateSkinShown(BadStoredValuesTest& t) {
  const int k = PlayerPrefs::GetInt("CharacterTextureIndex0");
  EXPECT_TRUE(t.LoggedError(fmt::format("SpawnedCharacter: animal 0 has no skin {} (it has 5)", k)));
  EXPECT_EQ(BodyTexture(t.menu().SpawnedCharacterModel.get()), BadStoredValuesTest::Template(0));
}

// The sky and the sun keep the scene's own state: neither the day's nor the night's lighting.
void SceneLighting(BadStoredValuesTest& t) {
  EXPECT_EQ(t.gm().currentTime, static_cast<int>(GlobalValues::Time));
  EXPECT_EQ(RenderSettings::Get().skybox, t.gm().Setting[0]._SkyBox.value) << "the scene starts under the day sky";
  const Color sun = t.gm().DirectionLight->GetComponent<Light>()->color;
  EXPECT_EQ(sun, Color::white()) << "a lighting of the catalogue was applied";
}
// Neither rain nor snow, as the scene was built.
void NoPrecipitation(BadStoredValuesTest& t) {
  EXPECT_FALSE(t.gm().Rain->activeSelf());
  EXPECT_FALSE(t.gm().Snow->activeSelf());
}

// The stored name is shown as stored in the showroom and the mission; the name field shows at
// most its limit of it, never a cut character.
void NameShownInMenu(BadStoredValuesTest& t) {
  const std::string name = GlobalValues::PlayerName;
  EXPECT_EQ(t.menu().CharacterName->text, name);
  t.menu().LoadCustomizepanel();
  const std::string field = AnimalCutomization::Instance->InputField_PlayerName->text();
  EXPECT_LE(field.size(), name.size());
  EXPECT_EQ(name.compare(0, field.size(), field), 0) << "the field does not show the start of the name";
  EXPECT_LE(field.size(), 24u * 4);
  t.Step();
  ASSERT_NO_FATAL_FAILURE(t.Draw("customise.png"));
  AnimalCutomization::Instance->DestroyPanelModel();
}
void NameShownInMission(BadStoredValuesTest& t) {
  EXPECT_EQ(t.gm().PlayerName->text, static_cast<std::string>(GlobalValues::PlayerName));
}

void SetLevel(int level) { GlobalValues::CurrentLevel = level; }

const Case kCases[] = {
    {"LevelMinusOne", [] { SetLevel(-1); }, false, {}, NoLevelSetUp},
    {"LastLevel", [] { SetLevel(29); }, true, {},
     [](BadStoredValuesTest& t) {
       const auto& level = t.content_->levels.at(29);
       EXPECT_EQ(t.gm().QuestList.size(), level.Opponents.size());
       EXPECT_EQ(t.gm().MissionObjectiveText->text, level.Detail);
       EXPECT_FALSE(FindObjectsOfType<AI_Relation>().empty());
     }},
    {"LevelPastTheLast", [] { SetLevel(30); }, false, {}, NoLevelSetUp},
    {"LevelIntMax", [] { SetLevel(INT_MAX); }, false, {}, NoLevelSetUp},
    {"LevelIntMin", [] { SetLevel(INT_MIN); }, false, {}, NoLevelSetUp},
    {"SkinMinusOne", [] { PlayerPrefs::SetInt("CharacterTextureIndex0", -1); }, true, TemplateSkinShown, FirstSkinWorn},
    {"SkinNinetyNine", [] { PlayerPrefs::SetInt("CharacterTextureIndex0", 99); }, true, TemplateSkinShown, FirstSkinWorn},
    {"CubSkinOutOfRange", [] { PlayerPrefs::SetInt("TextureIndexNew", 99); }, true, {},
     [](BadStoredValuesTest& t) {
       EXPECT_TRUE(t.LoggedError("Animal 0 has no skin 99 for the cub (it has 5)"));
       EXPECT_EQ(BodyTexture(t.gm().SpawnedCharacterModel.get()), BadStoredValuesTest::Skin(0, 0));
     }},
    {"CubSkinMinusOne", [] { PlayerPrefs::SetInt("TextureIndexNew", -1); }, true, {},
     [](BadStoredValuesTest& t) { EXPECT_TRUE(t.LoggedError("Animal 0 has no skin -1 for the cub (it has 5)")); }},
    {"TimeOfDaySeven", [] { GlobalValues::Time = 7; }, true, {}, SceneLighting},
    {"TimeOfDayMinusOne", [] { GlobalValues::Time = -1; }, true, {}, SceneLighting},
    {"WeatherMinusOne", [] { GlobalValues::Weather = -1; }, true, {}, NoPrecipitation},
    {"WeatherNine", [] { GlobalValues::Weather = 9; }, true, {}, NoPrecipitation},
    // Ownership keys of attacks the wolf does not have (it has six), of an animal past the catalogue
    // and of a negative one: nothing more is shown or owned than the designed start.
    {"OwnershipOfAbsentAttacks",
     [] {
       for (int a = 6; a < 10; ++a) PlayerPrefs::SetInt(IndexedKey("CharacterSpecialAttack", 0, a), 1);
       PlayerPrefs::SetInt(IndexedKey("CharacterSpecialAttack", 0, 99), INT_MAX);
       PlayerPrefs::SetInt(IndexedKey("CharacterSpecialAttack", 5, 0), 1);
       PlayerPrefs::SetInt(IndexedKey("CharacterSpecialAttack", -1, 0), 1);
     },
     true,
     [](BadStoredValuesTest& t) {
       ASSERT_EQ(t.menu().Attacks.size(), 6u);
       for (size_t a = 0; a < 6; ++a) {
         auto* slot = t.menu().Attacks[a]->GetComponent<SpecialAttackButton>();
         EXPECT_EQ(slot->LockImage->activeSelf(), a != 3 && a != 4) << "slot " << a;
       }
     },
     [](BadStoredValuesTest& t) { EXPECT_EQ(t.ShownAttackButtons(), (std::vector<int>{3, 4})); }},
    // The fox has five attacks; the screen has six buttons. Its sixth key is no sixth attack.
    {"FoxWithASixthAttackKey",
     [] {
       PlayerPrefs::SetInt("CharacterSelectedStatus0", 1);
       PlayerPrefs::SetInt("CharacterSelectedStatus1", 0);
       PlayerPrefs::SetInt("CharacterLockStatus1", 1);
       for (int a = 0; a < 10; ++a) PlayerPrefs::SetInt(IndexedKey("CharacterSpecialAttack", 1, a), 1);
     },
     true, {},
     [](BadStoredValuesTest& t) {
       EXPECT_EQ(t.gm().SpawnedCharacterIndex, 1);
       EXPECT_EQ(t.ShownAttackButtons(), (std::vector<int>{0, 1, 2, 3, 4}));
     }},
    // No animal selected at all: the first one is played.
    {"NoAnimalSelected",
     [] {
       for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt(IndexedKey("CharacterSelectedStatus", i), 7);
     },
     true, [](BadStoredValuesTest& t) { EXPECT_EQ(t.menu().SpawnedCharacterIndex, 0); },
     [](BadStoredValuesTest& t) { EXPECT_EQ(t.gm().SpawnedCharacterIndex, 0); }},
    // Balances, the animal's level and the experience needed at the top of the range, then a won
    // mission: every sum stays at the top instead of wrapping into a debt.
    {"BalancesAtTheTopThenAWin",
     [] {
       GlobalValues::Coins = INT_MAX;
       GlobalValues::Diamonds = INT_MAX;
       GlobalValues::RequiredXP = INT_MAX;
       PlayerPrefs::SetInt("PlayerLevel0", INT_MAX);
       PlayerPrefs::SetFloat("CurrentCharacterXp0", 1e10f);
     },
     true, {},
     [](BadStoredValuesTest& t) {
       t.gm().OnContinue();
       for (auto* r : FindObjectsOfType<AI_Relation>()) r->GetComponent<CreatureAI>()->ReceiveDamage(1e6f, nullptr);
       ASSERT_TRUE(t.StepUntil([&] { return t.gm().CanvasGameCompleted->activeSelf(); }, 10));
       EXPECT_EQ(GlobalValues::Coins, INT_MAX);
       EXPECT_EQ(GlobalValues::Diamonds, INT_MAX);
       EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel0"), INT_MAX);
       EXPECT_EQ(GlobalValues::RequiredXP, INT_MAX);
       EXPECT_EQ(GlobalValues::CurrentLevel, 1);
     }},
    // Stored stats that would freeze the animal or lose every mission at once load as designed.
    {"SpeedNaNAndHealthZero",
     [] {
       PlayerPrefs::SetFloat("MovementSpeed0", std::numeric_limits<float>::quiet_NaN());
       PlayerPrefs::SetFloat("Health0", 0);
       PlayerPrefs::SetFloat("Damage0", -std::numeric_limits<float>::infinity());
     },
     true, {},
     [](BadStoredValuesTest& t) {
       const auto& designed = t.content_->animals.at(0).CharacterSkills;
       const auto& loaded = CharacterManager::Instance->Characters.at(0).CharacterSkills;
       EXPECT_FLOAT_EQ(loaded.MovementSpeed, designed.MovementSpeed);
       EXPECT_FLOAT_EQ(loaded.Health, designed.Health);
       EXPECT_FLOAT_EQ(loaded.Damage, designed.Damage);
     }},
    // The experience needed at the bottom of the range would level the animal up by 2^31 a win.
    {"RequiredXpIntMinThenAWin", [] { GlobalValues::RequiredXP = INT_MIN; }, true, {},
     [](BadStoredValuesTest& t) {
       t.gm().OnContinue();
       for (auto* r : FindObjectsOfType<AI_Relation>()) r->GetComponent<CreatureAI>()->ReceiveDamage(1e6f, nullptr);
       ASSERT_TRUE(t.StepUntil([&] { return t.gm().CanvasGameCompleted->activeSelf(); }, 10));
       EXPECT_LE(PlayerPrefs::GetInt("PlayerLevel0"), 2);
       EXPECT_GE(static_cast<int>(GlobalValues::RequiredXP), 100);
     }},
    {"NameOfTenThousandCharacters", [] { GlobalValues::PlayerName = std::string(10000, 'W'); }, true, NameShownInMenu,
     NameShownInMission},
    {"NameOfTenThousandTwoByteCharacters",
     [] {
       std::string name;
       for (int i = 0; i < 10000; ++i) name += "\xc3\xa9";
       GlobalValues::PlayerName = name;
     },
     true, NameShownInMenu, NameShownInMission},
    {"NameWithControlCharacters", [] { GlobalValues::PlayerName = std::string("A\tb\nc\rd\x01\x1b[31me\x7f\b", 16); },
     true, NameShownInMenu, NameShownInMission},
    {"NameWithInvalidUtf8",
     [] { GlobalValues::PlayerName = std::string("\xff\xfe\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80" "abc\xe2\x82", 16); },
     true, NameShownInMenu, NameShownInMission},
    {"NameOfContinuationBytesOnly", [] { GlobalValues::PlayerName = std::string(10000, '\x80'); }, true,
     NameShownInMenu, NameShownInMission},
    {"NameEndingInACutCharacter", [] { GlobalValues::PlayerName = std::string(23, 'x') + "\xf0\x9f\x90"; }, true,
     NameShownInMenu, NameShownInMission},
};

INSTANTIATE_TEST_SUITE_P(Stored, BadStoredValuesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bf::test
