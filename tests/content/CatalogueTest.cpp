#include <gtest/gtest.h>

#include <string>

#include "content/Catalogue.h"
#include "content/Game.h"

namespace bf::test {
namespace {

const char* kAttacks = R"([{"Name":"a"},{"Name":"b"},{"Name":"c"},{"Name":"d"},{"Name":"e"}])";

std::string Animals(const std::string& first) { return R"({"animals":[)" + first + "]}"; }
std::string Wolf(const std::string& extra = "") {
  return R"({"CharacterName":"Wolf","CharacterAttack":)" + std::string(kAttacks) + extra + "}";
}
std::string LevelsWith(const std::string& seventh) {
  std::string list;
  for (int i = 0; i < 7; ++i) list += R"({"LevelType":"OpenAttack","Opponents":[{"Animal":"Zebra","NoOfKills":1}]},)";
  return R"({"levels":[)" + list + seventh + "]}";
}

TEST(CatalogueTest, ShippedFilesLoad) {
  GameContent content;
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), content, &error)) << error;
  ASSERT_FALSE(content.animals.empty());
  EXPECT_GE(content.animals[0].CharacterAttack.size(), 5u);
  EXPECT_FALSE(content.levels.empty());
}

TEST(CatalogueTest, FieldsReadIntoTheRecords) {
  AnimalCatalogue animals;
  std::string error;
  ASSERT_TRUE(ParseAnimalCatalogue(
      Animals(Wolf(R"(,"CharacterId":4,"IsLock":true,"CameraFar":[3,8.5],"CharacterModel":"wolf",
                  "CharacterSkills":{"Health":120,"MovementSpeed":44},
                  "CharacterTextures":[{"AnimalTexture":"wolf-grey","isLock":1,"TexturePrice":0}])")),
      "animals.json", animals, &error))
      << error;
  const auto& w = animals[0];
  EXPECT_EQ(w.CharacterId, 4);
  EXPECT_TRUE(w.IsLock);
  EXPECT_FALSE(w.IsSelected);
  EXPECT_FLOAT_EQ(w.CameraFar.y, 8.5f);
  EXPECT_EQ(w.CharacterModel.name, "wolf");
  EXPECT_FLOAT_EQ(w.CharacterSkills.Health, 120);
  EXPECT_FLOAT_EQ(w.CharacterSkills.Damage, 0);
  EXPECT_EQ(w.CharacterTextures.at(0).AnimalTexture.name, "wolf-grey");
  EXPECT_EQ(w.CharacterTextures.at(0).isLock, 1);

  LevelCatalogue levels;
  ASSERT_TRUE(ParseLevelCatalogue(
      R"({"levels":[{"LevelType":0,"LevelTime":90.5,"Time":"Night","Wheather":5,
          "Opponents":[{"Animal":"Loin","NoOfKills":2},{"Animal":4,"NoOfKills":1}]}]})",
      "levels.json", levels, &error))
      << error;
  EXPECT_EQ(levels[0].LevelType, LevelManager::LevelType::TimeAttack);
  EXPECT_EQ(levels[0].Time, LevelManager::Time::Night);
  EXPECT_EQ(levels[0].Wheather, LevelManager::Wheather::HeavySnow);
  EXPECT_EQ(levels[0].Opponents[0].Animal, LevelManager::OpponentAnimal::Loin);
  EXPECT_EQ(levels[0].Opponents[1].Animal, LevelManager::OpponentAnimal::Giraffe);
}

struct BadFile {
  const char* what;
  bool animals;
  std::string json;
  std::string message;  // the start of the one message, after "<file>: "
  friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.what; }
};

class BadCatalogueTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadCatalogueTest, StopsWithOneMessageNamingFileEntryAndFault) {
  const BadFile& c = GetParam();
  std::string error;
  bool ok;
  if (c.animals) {
    AnimalCatalogue out;
    ok = ParseAnimalCatalogue(c.json, "data/animals.json", out, &error);
  } else {
    LevelCatalogue out;
    ok = ParseLevelCatalogue(c.json, "data/levels.json", out, &error);
  }
  ASSERT_FALSE(ok);
  std::string file = c.animals ? "data/animals.json: " : "data/levels.json: ";
  EXPECT_EQ(error.rfind(file + c.message, 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadCatalogueTest,
    ::testing::Values(
        BadFile{"no animal", true, R"({"animals":[]})", "animals: the list is empty"},
        BadFile{"no list", true, R"({"animals":{}})", "animals: must be a list"},
        BadFile{"four attacks", true, R"({"animals":[{"CharacterAttack":[{},{},{},{}]}]})",
                "animals[0].CharacterAttack: the first animal needs at least 5 attacks (found 4)"},
        BadFile{"wrong type", true, Animals(Wolf(R"(,"CharacterId":"seven")")),
                "animals[0].CharacterId: must be a whole number, found text"},
        BadFile{"fraction for integer", true, Animals(Wolf(R"(,"Price":9.5)")), "animals[0].Price: must be a whole number"},
        BadFile{"too big", true, Animals(Wolf(R"(,"Price":4294967296)")), "animals[0].Price: is outside the range"},
        BadFile{"bool as number", true, Animals(Wolf(R"(,"IsLock":1)")), "animals[0].IsLock: must be true or false"},
        BadFile{"nested wrong type", true, Animals(Wolf(R"(,"CharacterSkills":{"Health":"lots"})")),
                "animals[0].CharacterSkills.Health: must be a number, found text"},
        BadFile{"misspelt field", true, Animals(Wolf(R"(,"IsLocked":true)")), "animals[0].IsLocked: unknown field"},
        BadFile{"camera pair", true, Animals(Wolf(R"(,"CameraFar":[1])")), "animals[0].CameraFar: must be a list of two"},
        BadFile{"malformed", true, R"({"animals":[{"CharacterName":"Wolf",]})", "malformed JSON: parse error at line 1"},
        BadFile{"empty file", true, "", "malformed JSON"},
        BadFile{"no objectives", false, LevelsWith(R"({"LevelType":4,"Opponents":[]})"),
                "levels[7].Opponents: a level needs at least one objective"},
        BadFile{"objectives absent", false, LevelsWith(R"({"LevelType":4})"),
                "levels[7]: Opponents: a level needs at least one objective"},
        BadFile{"species 11", false, LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":0,"NoOfKills":1},{"Animal":11,"NoOfKills":1}]})"),
                "levels[7].Opponents[1].Animal: must be one of Buffalo (0)"},
        BadFile{"species -1", false, LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":-1,"NoOfKills":1}]})"),
                "levels[7].Opponents[0].Animal: must be one of"},
        BadFile{"species name", false, LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":"Lion","NoOfKills":1}]})"),
                "levels[7].Opponents[0].Animal: \"Lion\" is not one of"},
        BadFile{"no kills", false, LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":1,"NoOfKills":0}]})"),
                "levels[7].Opponents[0].NoOfKills: an objective needs at least one kill"},
        BadFile{"timed without time", false, LevelsWith(R"({"LevelType":"TimeAttack","Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7]: LevelTime: a TimeAttack level needs a positive time limit"},
        BadFile{"timed with zero", false, LevelsWith(R"({"LevelType":0,"LevelTime":0,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].LevelTime: a TimeAttack level needs a positive time limit"},
        BadFile{"weather 6", false, LevelsWith(R"({"LevelType":4,"Wheather":6,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].Wheather: must be one of Clear (0)"},
        BadFile{"root not object", false, R"([1,2])", ": must be an object"}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace bf::test
