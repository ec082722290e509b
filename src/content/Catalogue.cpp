/*
 * Turns JSON text into checked animal and level records. A load function reads the file and passes
 * its text to the matching parse function, which goes through ParseList and its one reader call
 * per array entry. The readers write straight into a record and report a bad value through Fail,
 * whose exception ParseList catches and turns into the caller's message. Records collect in a
 * local vector and reach the caller only when every entry was accepted, so a failed load leaves
 * the previous catalogue in place.
 */
#include "content/Catalogue.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "content/JsonReader.h"
#include "platform/sdk/ReleaseSettings.h"

namespace bf {
namespace {

using Character = CharacterManager::Character;
using Levels = LevelManager::Levels;

// The first animal's attacks 3 and 4 are granted on the first start, so it needs at least five.
constexpr size_t kFirstAnimalAttacks = 5;

// Sane ranges for the numbers that the game adds, multiplies or spawns by: a level of 100,000 kills
// runs for ever, a negative prize takes coins, a zero health loses at once.
constexpr int kMaxKills = 100;        // of one objective
// Tighter than the two neighbouring limits together: 20 objectives of 100 kills would each pass
// alone, yet ask for 2000.
constexpr int kMaxLevelKills = 200;   // of all the objectives of a level together
constexpr int kMaxObjectives = 20;
constexpr int kMaxReward = 1'000'000;  // coins, diamonds or experience for one level
constexpr int kMaxPrice = 100'000'000;
constexpr float kMaxStat = 100000.0f;
constexpr float kMaxLevelTime = 24 * 3600.0f;

// Reads an optional number and refuses it outside [lo, hi] (above lo only, when `aboveLo`).
template <typename T>
void ReadBounded(const JsonReader& r, std::string_view field, T& out, T lo, T hi, bool aboveLo = false) {
  // A missing field keeps the value the record already holds, and that value is not checked.
  if (!r.Has(field)) return;
  r.Read(field, out);
  // The low end is exclusive for values that must not be zero: with lo = 0 and `aboveLo`, 0 is
  // refused and 0.5 passes.
  if ((aboveLo ? out > lo : out >= lo) && out <= hi) return;
  r.Field(field).Fail(aboveLo ? fmt::format("must be above {} and at most {}; found {}", lo, hi, out)
                              : fmt::format("must be from {} to {}; found {}", lo, hi, out));
}

// Stores the name alone, so a name without matching art is not noticed at this stage.
template <typename T>
void ReadArt(const JsonReader& r, std::string_view field, T& out) {
  r.Read(field, out.name);
}

// The key is `price` in lower case here, unlike the animal's `Price`; JSON keys match by exact
// spelling.
void ReadAttack(const JsonReader& r, CharacterManager::CharacterSpecailAttack& a) {
  r.ExpectObject({"AttackImage", "Name", "Damage", "price"});
  ReadArt(r, "AttackImage", a.AttackImage);
  r.Read("Name", a.Name);
  ReadBounded(r, "Damage", a.Damage, 0, static_cast<int>(kMaxStat));
  ReadBounded(r, "price", a.price, 0, kMaxPrice);
}

void ReadTexture(const JsonReader& r, CharacterManager::CharacterTexture& t) {
  r.ExpectObject({"AnimalSprite", "AnimalTexture", "TexturePrice", "isLock"});
  ReadArt(r, "AnimalSprite", t.AnimalSprite);
  ReadArt(r, "AnimalTexture", t.AnimalTexture);
  ReadBounded(r, "TexturePrice", t.TexturePrice, 0, kMaxPrice);
  r.Read("isLock", t.isLock);
}

// The nested lists are sized to their JSON arrays before reading, so each nested reader fills an
// existing slot and entry i of the file stays entry i of the record. A missing list leaves the
// vector as it was.
void ReadCharacter(const JsonReader& r, Character& c) {
  r.ExpectObject({"CharacterId", "CharacterModel", "CharacterName", "CharacterLevel", "CurrentCharacterXP", "Price",
                  "IsLock", "IsSelected", "CameraFar", "CharacterSkills", "CharacterAttack", "CharacterTextures"});
  r.Read("CharacterId", c.CharacterId);
  ReadArt(r, "CharacterModel", c.CharacterModel);
  r.Read("CharacterName", c.CharacterName);
  r.Read("CharacterLevel", c.CharacterLevel);
  r.Read("CurrentCharacterXP", c.CurrentCharacterXP);
  ReadBounded(r, "Price", c.Price, 0, kMaxPrice);
  r.Read("IsLock", c.IsLock);
  r.Read("IsSelected", c.IsSelected);
  if (r.Has("CameraFar")) {
    JsonReader far = r.Field("CameraFar");
    // Settled before the two elements are taken, so a list of one or three numbers gets a message
    // about the list itself.
    if (far.ArraySize() != 2) far.Fail("must be a list of two numbers [near, far]");
    c.CameraFar = {far.Element(0).AsFloat(), far.Element(1).AsFloat()};
  }
  if (r.Has("CharacterSkills")) {
    JsonReader s = r.Field("CharacterSkills");
    s.ExpectObject({"Health", "Damage", "Defence", "MovementSpeed"});
    // Health and MovementSpeed must be above 0; Damage and Defence may be 0.
    ReadBounded(s, "Health", c.CharacterSkills.Health, 0.0f, kMaxStat, true);
    ReadBounded(s, "Damage", c.CharacterSkills.Damage, 0.0f, kMaxStat);
    ReadBounded(s, "Defence", c.CharacterSkills.Defence, 0.0f, kMaxStat);
    ReadBounded(s, "MovementSpeed", c.CharacterSkills.MovementSpeed, 0.0f, kMaxStat, true);
  }
  if (r.Has("CharacterAttack")) {
    JsonReader list = r.Field("CharacterAttack");
    c.CharacterAttack.resize(list.ArraySize());
    for (size_t i = 0; i < c.CharacterAttack.size(); ++i) ReadAttack(list.Element(i), c.CharacterAttack[i]);
  }
  if (r.Has("CharacterTextures")) {
    JsonReader list = r.Field("CharacterTextures");
    c.CharacterTextures.resize(list.ArraySize());
    for (size_t i = 0; i < c.CharacterTextures.size(); ++i) ReadTexture(list.Element(i), c.CharacterTextures[i]);
  }
}

// A name's position is its enum value, because ReadEnum casts the index: EatMeal is 2. Each of
// these lists must keep the order of its enum, or levels would load with the wrong meaning and no
// error.
const std::vector<std::string_view> kLevelTypes = {"TimeAttack", "DrinkWater", "EatMeal", "PickAndDropItem",
                                                   "OpenAttack"};
const std::vector<std::string_view> kEnvironments = {"Forest", "Snow"};
const std::vector<std::string_view> kTimes = {"Day", "Night"};
const std::vector<std::string_view> kWeathers = {"Clear", "CloudSky", "LightRain", "HeavyRain", "LightSnow",
                                                 "HeavySnow"};
// BuildGameplayScene lists its template fields in the same order, Buffalo as 0 up to Zebra as 10.
const std::vector<std::string_view> kSpecies = {"Buffalo", "Cheetah", "Elephant", "Gazelle", "Giraffe", "Hippo",
                                                "Hyena",   "Loin",    "Rhino",    "Tiger",   "Zebra"};

// Goes through an int seeded with the present value, so a field that the reader leaves alone casts
// back to the same enumerator.
template <typename E>
void ReadEnum(const JsonReader& r, std::string_view field, E& out, const std::vector<std::string_view>& names) {
  int v = static_cast<int>(out);
  r.ReadEnum(field, v, names);
  out = static_cast<E>(v);
}

// Reads the plain fields first, then the objectives, and checks last what depends on several
// fields together. Keys are compared as spelled, `Enironment` and `Wheather` included.
void ReadLevel(const JsonReader& r, Levels& l) {
  r.ExpectObject({"Detail", "Prize", "Diamonds", "XP", "Difficulty", "LevelTime", "Opponents", "LevelType",
                  "Enironment", "Time", "Wheather", "SpawnedPosition"});
  r.Read("Detail", l.Detail);
  ReadBounded(r, "Prize", l.Prize, 0, kMaxReward);
  ReadBounded(r, "Diamonds", l.Diamonds, 0, kMaxReward);
  ReadBounded(r, "XP", l.XP, 0, kMaxReward);
  r.Read("Difficulty", l.Difficulty);
  // 0 passes here because only TimeAttack needs a limit; that is checked at the end, when
  // LevelType is known too.
  ReadBounded(r, "LevelTime", l.LevelTime, 0.0f, kMaxLevelTime);
  ReadEnum(r, "LevelType", l.LevelType, kLevelTypes);
  ReadEnum(r, "Enironment", l.Enironment, kEnvironments);
  ReadEnum(r, "Time", l.Time, kTimes);
  ReadEnum(r, "Wheather", l.Wheather, kWeathers);
  ReadArt(r, "SpawnedPosition", l.SpawnedPosition);

  if (!r.Has("Opponents")) r.Fail("Opponents: a level needs at least one objective");
  JsonReader list = r.Field("Opponents");
  if (list.ArraySize() == 0) list.Fail("a level needs at least one objective");
  // Limits the list before memory is taken for it, and keeps the sum of kills below small.
  if (list.ArraySize() > static_cast<size_t>(kMaxObjectives))
    list.Fail(fmt::format("a level has at most {} objectives; found {}", kMaxObjectives, list.ArraySize()));
  l.Opponents.resize(list.ArraySize());
  int kills = 0;
  for (size_t i = 0; i < l.Opponents.size(); ++i) {
    JsonReader o = list.Element(i);
    o.ExpectObject({"Animal", "NoOfKills"});
    ReadEnum(o, "Animal", l.Opponents[i].Animal, kSpecies);
    o.Read("NoOfKills", l.Opponents[i].NoOfKills);
    if (l.Opponents[i].NoOfKills < 1) o.Field("NoOfKills").Fail("an objective needs at least one kill");
    if (l.Opponents[i].NoOfKills > kMaxKills)
      o.Field("NoOfKills").Fail(
          fmt::format("an objective asks for at most {} kills; found {}", kMaxKills, l.Opponents[i].NoOfKills));
    kills += l.Opponents[i].NoOfKills;  // at most 20 x 100: no overflow
  }
  // Objectives of 100, 60 and 41 kills each pass alone but make 201, so the message points at the
  // list and not at one entry.
  if (kills > kMaxLevelKills)
    list.Fail(fmt::format("the objectives ask for {} kills together; a level asks for at most {}", kills,
                          kMaxLevelKills));
  if (l.LevelType == LevelManager::LevelType::TimeAttack && !(l.LevelTime > 0)) {
    // A limit that is present but not positive is reported at its own field; a missing one has no
    // such place, so the level is named and the field goes into the text.
    if (r.Has("LevelTime")) r.Field("LevelTime").Fail("a TimeAttack level needs a positive time limit in seconds");
    r.Fail("LevelTime: a TimeAttack level needs a positive time limit in seconds");
  }
}

// Parses `json` and hands the list under `rootField` to `each`; turns every failure into one message.
template <typename Record, typename F>
bool ParseList(std::string_view json, std::string_view fileName, std::string_view rootField,
               std::vector<Record>& out, std::string* error, F&& each) {
  try {
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end());
    // The empty starting path makes reported places begin with the root field, as in "levels[7]".
    JsonReader root(doc, "");
    root.ExpectObject({rootField});
    JsonReader list = root.Field(rootField);
    std::vector<Record> records(list.ArraySize());
    if (records.empty()) list.Fail("the list is empty");
    for (size_t i = 0; i < records.size(); ++i) each(list.Element(i), records[i]);
    out = std::move(records);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // JSON exceptions also derive from std::exception, so this handler must stand before the
    // general one to get the text from DescribeJsonError.
    if (error) *error = fmt::format("{}: {}", fileName, DescribeJsonError(e));
  } catch (const ContentError& e) {
    if (error) *error = fmt::format("{}: {}", fileName, e.what());
  } catch (const std::exception& e) {
    if (error) *error = fmt::format("{}: {}", fileName, e.what());
  }
  return false;
}

}  // namespace

bool ParseAnimalCatalogue(std::string_view json, std::string_view fileName, AnimalCatalogue& out, std::string* error) {
  AnimalCatalogue parsed;
  if (!ParseList(json, fileName, "animals", parsed, error, ReadCharacter)) return false;
  // Entry 0 exists because ParseList refuses an empty list. Attacks are counted from 0, so number
  // 4 needs a size of five.
  if (parsed[0].CharacterAttack.size() < kFirstAnimalAttacks) {
    if (error)
      *error = fmt::format("{}: animals[0].CharacterAttack: the first animal needs at least {} attacks (found {})",
                           fileName, kFirstAnimalAttacks, parsed[0].CharacterAttack.size());
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool ParseLevelCatalogue(std::string_view json, std::string_view fileName, LevelCatalogue& out, std::string* error) {
  return ParseList(json, fileName, "levels", out, error, ReadLevel);
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot be read", file.string());
    return false;
  }
  // An empty file still counts as read and gives an empty text; the JSON parser then reports it.
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// The && stops at a failed read, so the message of ReadTextFile is kept; otherwise the parser's
// message carries the full path.
bool LoadAnimalCatalogue(const std::filesystem::path& file, AnimalCatalogue& out, std::string* error) {
  std::string text;
  return ReadTextFile(file, text, error) && ParseAnimalCatalogue(text, file.string(), out, error);
}

bool LoadLevelCatalogue(const std::filesystem::path& file, LevelCatalogue& out, std::string* error) {
  std::string text;
  return ReadTextFile(file, text, error) && ParseLevelCatalogue(text, file.string(), out, error);
}

}  // namespace bf
