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

template <typename T>
void ReadArt(const JsonReader& r, std::string_view field, T& out) {
  r.Read(field, out.name);
}

void ReadAttack(const JsonReader& r, CharacterManager::CharacterSpecailAttack& a) {
  r.ExpectObject({"AttackImage", "Name", "Damage", "price"});
  ReadArt(r, "AttackImage", a.AttackImage);
  r.Read("Name", a.Name);
  r.Read("Damage", a.Damage);
  r.Read("price", a.price);
}

void ReadTexture(const JsonReader& r, CharacterManager::CharacterTexture& t) {
  r.ExpectObject({"AnimalSprite", "AnimalTexture", "TexturePrice", "isLock"});
  ReadArt(r, "AnimalSprite", t.AnimalSprite);
  ReadArt(r, "AnimalTexture", t.AnimalTexture);
  r.Read("TexturePrice", t.TexturePrice);
  r.Read("isLock", t.isLock);
}

void ReadCharacter(const JsonReader& r, Character& c) {
  r.ExpectObject({"CharacterId", "CharacterModel", "CharacterName", "CharacterLevel", "CurrentCharacterXP", "Price",
                  "IsLock", "IsSelected", "CameraFar", "CharacterSkills", "CharacterAttack", "CharacterTextures"});
  r.Read("CharacterId", c.CharacterId);
  ReadArt(r, "CharacterModel", c.CharacterModel);
  r.Read("CharacterName", c.CharacterName);
  r.Read("CharacterLevel", c.CharacterLevel);
  r.Read("CurrentCharacterXP", c.CurrentCharacterXP);
  r.Read("Price", c.Price);
  r.Read("IsLock", c.IsLock);
  r.Read("IsSelected", c.IsSelected);
  if (r.Has("CameraFar")) {
    JsonReader far = r.Field("CameraFar");
    if (far.ArraySize() != 2) far.Fail("must be a list of two numbers [near, far]");
    c.CameraFar = {far.Element(0).AsFloat(), far.Element(1).AsFloat()};
  }
  if (r.Has("CharacterSkills")) {
    JsonReader s = r.Field("CharacterSkills");
    s.ExpectObject({"Health", "Damage", "Defence", "MovementSpeed"});
    s.Read("Health", c.CharacterSkills.Health);
    s.Read("Damage", c.CharacterSkills.Damage);
    s.Read("Defence", c.CharacterSkills.Defence);
    s.Read("MovementSpeed", c.CharacterSkills.MovementSpeed);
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

const std::vector<std::string_view> kLevelTypes = {"TimeAttack", "DrinkWater", "EatMeal", "PickAndDropItem",
                                                   "OpenAttack"};
const std::vector<std::string_view> kEnvironments = {"Forest", "Snow"};
const std::vector<std::string_view> kTimes = {"Day", "Night"};
const std::vector<std::string_view> kWeathers = {"Clear", "CloudSky", "LightRain", "HeavyRain", "LightSnow",
                                                 "HeavySnow"};
const std::vector<std::string_view> kSpecies = {"Buffalo", "Cheetah", "Elephant", "Gazelle", "Giraffe", "Hippo",
                                                "Hyena",   "Loin",    "Rhino",    "Tiger",   "Zebra"};

template <typename E>
void ReadEnum(const JsonReader& r, std::string_view field, E& out, const std::vector<std::string_view>& names) {
  int v = static_cast<int>(out);
  r.ReadEnum(field, v, names);
  out = static_cast<E>(v);
}

void ReadLevel(const JsonReader& r, Levels& l) {
  r.ExpectObject({"Detail", "Prize", "Diamonds", "XP", "Difficulty", "LevelTime", "Opponents", "LevelType",
                  "Enironment", "Time", "Wheather", "SpawnedPosition"});
  r.Read("Detail", l.Detail);
  r.Read("Prize", l.Prize);
  r.Read("Diamonds", l.Diamonds);
  r.Read("XP", l.XP);
  r.Read("Difficulty", l.Difficulty);
  r.Read("LevelTime", l.LevelTime);
  ReadEnum(r, "LevelType", l.LevelType, kLevelTypes);
  ReadEnum(r, "Enironment", l.Enironment, kEnvironments);
  ReadEnum(r, "Time", l.Time, kTimes);
  ReadEnum(r, "Wheather", l.Wheather, kWeathers);
  ReadArt(r, "SpawnedPosition", l.SpawnedPosition);

  if (!r.Has("Opponents")) r.Fail("Opponents: a level needs at least one objective");
  JsonReader list = r.Field("Opponents");
  if (list.ArraySize() == 0) list.Fail("a level needs at least one objective");
  l.Opponents.resize(list.ArraySize());
  for (size_t i = 0; i < l.Opponents.size(); ++i) {
    JsonReader o = list.Element(i);
    o.ExpectObject({"Animal", "NoOfKills"});
    ReadEnum(o, "Animal", l.Opponents[i].Animal, kSpecies);
    o.Read("NoOfKills", l.Opponents[i].NoOfKills);
    if (l.Opponents[i].NoOfKills < 1) o.Field("NoOfKills").Fail("an objective needs at least one kill");
  }
  if (l.LevelType == LevelManager::LevelType::TimeAttack && !(l.LevelTime > 0)) {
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
    JsonReader root(doc, "");
    root.ExpectObject({rootField});
    JsonReader list = root.Field(rootField);
    std::vector<Record> records(list.ArraySize());
    if (records.empty()) list.Fail("the list is empty");
    for (size_t i = 0; i < records.size(); ++i) each(list.Element(i), records[i]);
    out = std::move(records);
    return true;
  } catch (const nlohmann::json::exception& e) {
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
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

bool LoadAnimalCatalogue(const std::filesystem::path& file, AnimalCatalogue& out, std::string* error) {
  std::string text;
  return ReadTextFile(file, text, error) && ParseAnimalCatalogue(text, file.string(), out, error);
}

bool LoadLevelCatalogue(const std::filesystem::path& file, LevelCatalogue& out, std::string* error) {
  std::string text;
  return ReadTextFile(file, text, error) && ParseLevelCatalogue(text, file.string(), out, error);
}

}  // namespace bf
