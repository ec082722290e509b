/*
 * Checks that the animal and level catalogues either parse into their records or are refused with
 * a single message. Each parser takes the JSON text, a file name that opens the message, a list to
 * fill and a place for the error, and returns whether it succeeded. Small builders wrap a fragment
 * of JSON in an otherwise complete file, so that a test shows only the part it is about. Good
 * texts are compared field by field. Bad ones are rows of a table, run one by one through the
 * parser that the row picks.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Catalogue.h"
#include "content/Game.h"

namespace bf::test {
namespace {

// Five attacks, because the first animal needs at least 5. A wolf with fewer would break that rule
// as well as the one a row is about.
const char* kAttacks = R"([{"Name":"a"},{"Name":"b"},{"Name":"c"},{"Name":"d"},{"Name":"e"}])";

// Puts one record at index 0, which is why the expected messages for animals begin with
// "animals[0]".
std::string Animals(const std::string& first) { return R"({"animals":[)" + first + "]}"; }
// `extra` is spliced in right after the attack list, so it must start with its own comma:
// `,"Price":9.5` gives `...}],"Price":9.5}`. Left empty, it gives the smallest wolf the parser
// accepts.
std::string Wolf(const std::string& extra = "") {
  return R"({"CharacterName":"Wolf","CharacterAttack":)" + std::string(kAttacks) + extra + "}";
}
// Places the given level behind seven valid ones, so it sits at index 7 and its messages must say
// "levels[7]". That shows the index is really counted, which a fault at index 0 could not. Each of
// the seven ends in a comma, so `seventh` must hold a record; an empty text would leave a trailing
// comma and malformed JSON.
std::string LevelsWith(const std::string& seventh) {
  std::string list;
  for (int i = 0; i < 7; ++i) list += R"({"LevelType":"OpenAttack","Opponents":[{"Animal":"Zebra","NoOfKills":1}]},)";
  return R"({"levels":[)" + list + seventh + "]}";
}

// Runs on the real content folder, so an edit to the data that breaks a parser rule fails here,
// with the parser's own message as the output.
TEST(CatalogueTest, ShippedFilesLoad) {
  GameContent content;
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), content, &error)) << error;
  // Has to stop the test when the list is empty, because the next line reads element 0.
  ASSERT_FALSE(content.animals.empty());
  EXPECT_GE(content.animals[0].CharacterAttack.size(), 5u);
  EXPECT_FALSE(content.levels.empty());
}

// Covers the kinds of value a record can hold: numbers, switches, pairs, asset names, nested
// records, lists and enums.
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
  // IsSelected and, further down, Damage do not appear in the text. They must come out as false
  // and 0 and not as an error, so a field may be left out unless a rule asks for it.
  EXPECT_FALSE(w.IsSelected);
  EXPECT_FLOAT_EQ(w.CameraFar.y, 8.5f);
  EXPECT_EQ(w.CharacterModel.name, "wolf");
  EXPECT_FLOAT_EQ(w.CharacterSkills.Health, 120);
  EXPECT_FLOAT_EQ(w.CharacterSkills.Damage, 0);
  EXPECT_EQ(w.CharacterTextures.at(0).AnimalTexture.name, "wolf-grey");
  // The lock of a skin is a whole number, unlike the animal's own IsLock, which takes only true or
  // false; the table below has a row that refuses 1 there.
  EXPECT_EQ(w.CharacterTextures.at(0).isLock, 1);

  LevelCatalogue levels;
  // Enum fields take either the number or the name. LevelType 0 is TimeAttack and Wheather 5 is
  // HeavySnow, while Time is given as "Night". Because this level is a TimeAttack, it also needs
  // the positive LevelTime of 90.5 to be accepted.
  ASSERT_TRUE(ParseLevelCatalogue(
      R"({"levels":[{"LevelType":0,"LevelTime":90.5,"Time":"Night","Wheather":5,
          "Opponents":[{"Animal":"Loin","NoOfKills":2},{"Animal":4,"NoOfKills":1}]}]})",
      "levels.json", levels, &error))
      << error;
  EXPECT_EQ(levels[0].LevelType, LevelManager::LevelType::TimeAttack);
  EXPECT_EQ(levels[0].Time, LevelManager::Time::Night);
  EXPECT_EQ(levels[0].Wheather, LevelManager::Wheather::HeavySnow);
  // "Loin" is the spelling the parser knows for this species. The table below expects "Lion" to be
  // refused, so data files must keep the odd form.
  EXPECT_EQ(levels[0].Opponents[0].Animal, LevelManager::OpponentAnimal::Loin);
  EXPECT_EQ(levels[0].Opponents[1].Animal, LevelManager::OpponentAnimal::Giraffe);
}

struct BadFile {
  const char* what;
  // Picks the parser and the file name expected in the message: true for animals, false for
  // levels.
  bool animals;
  std::string json;
  std::string message;  // the start of the one message, after "<file>: "
  // GoogleTest finds this through argument-dependent lookup and prints a failing row by its short
  // label in place of the raw bytes of the struct.
  friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.what; }
};

class BadCatalogueTest : public ::testing::TestWithParam<BadFile> {};

// The lists the parsers fill are local to each branch and dropped, since only the verdict and the
// message count here.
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
  // With a start position of 0, rfind matches only at the very beginning, so this is a prefix
  // test: 0 when the message starts as expected, npos otherwise. The rows can therefore stop
  // early, as "must be one of Buffalo (0)" does, without repeating the whole list of names.
  EXPECT_EQ(error.rfind(file + c.message, 0), 0u) << error;
  // A line break would mean that a second message had been added after the first.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A fault in a field that is present is reported at that field ("levels[7].Opponents: ..."), while
// a missing one is reported at its record ("levels[7]: Opponents: ..."). A fault in the root has
// an empty path, so its expected text starts with a colon. Limits on totals need rows whose parts
// are valid alone: three objectives of 100 kills each pass the limit for one objective, but their
// sum of 300 is over the 200 for a level.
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
        BadFile{"root not object", false, R"([1,2])", ": must be an object"},
        // Numbers the game adds, multiplies or spawns by.
        BadFile{"a hundred thousand kills", false, LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":1,"NoOfKills":100000}]})"),
                "levels[7].Opponents[0].NoOfKills: an objective asks for at most 100 kills; found 100000"},
        BadFile{"kills at the top of the int range", false,
                LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":1,"NoOfKills":1},{"Animal":2,"NoOfKills":2147483647}]})"),
                "levels[7].Opponents[1].NoOfKills: an objective asks for at most 100 kills"},
        BadFile{"five thousand opponents", false,
                LevelsWith(R"({"LevelType":4,"Opponents":[{"Animal":1,"NoOfKills":100},{"Animal":2,"NoOfKills":100},{"Animal":3,"NoOfKills":100}]})"),
                "levels[7].Opponents: the objectives ask for 300 kills together; a level asks for at most 200"},
        BadFile{"too many objectives", false,
                LevelsWith(R"({"LevelType":4,"Opponents":[)" + [] {
                  // Builds 21 objectives of one kill each. Their 21 kills stay well under the
                  // limit of 200, so the number of objectives is the only rule broken.
                  std::string list;
                  for (int i = 0; i < 21; ++i) list += std::string(i ? "," : "") + R"({"Animal":1,"NoOfKills":1})";
                  return list;
                }() + "]}"),
                "levels[7].Opponents: a level has at most 20 objectives; found 21"},
        BadFile{"negative prize", false, LevelsWith(R"({"LevelType":4,"Prize":-2147483648,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].Prize: must be from 0 to 1000000; found -2147483648"},
        BadFile{"negative diamonds", false, LevelsWith(R"({"LevelType":4,"Diamonds":-1,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].Diamonds: must be from 0"},
        BadFile{"experience past the range", false, LevelsWith(R"({"LevelType":4,"XP":2147483647,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].XP: must be from 0 to 1000000"},
        BadFile{"a number past any float", false, LevelsWith(R"({"LevelType":4,"Prize":1e400,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "malformed JSON: the number 1e400 is outside the range of a number"},
        BadFile{"a whole number past 64 bits", false, LevelsWith(R"({"LevelType":4,"Prize":18446744073709551616,"Opponents":[{"Animal":1,"NoOfKills":1}]})"),
                "levels[7].Prize: is outside the range of a 32-bit integer"},
        BadFile{"zero health", true, Animals(Wolf(R"(,"CharacterSkills":{"Health":0})")),
                "animals[0].CharacterSkills.Health: must be above 0 and at most 100000; found 0"},
        BadFile{"negative health", true, Animals(Wolf(R"(,"CharacterSkills":{"Health":-5})")),
                "animals[0].CharacterSkills.Health: must be above 0"},
        BadFile{"zero speed", true, Animals(Wolf(R"(,"CharacterSkills":{"Health":100,"MovementSpeed":0})")),
                "animals[0].CharacterSkills.MovementSpeed: must be above 0"},
        BadFile{"negative damage", true, Animals(Wolf(R"(,"CharacterSkills":{"Damage":-1})")),
                "animals[0].CharacterSkills.Damage: must be from 0"},
        BadFile{"negative price", true, Animals(Wolf(R"(,"Price":-100)")), "animals[0].Price: must be from 0"},
        BadFile{"negative skin price", true, Animals(Wolf(R"(,"CharacterTextures":[{"TexturePrice":-1}])")),
                "animals[0].CharacterTextures[0].TexturePrice: must be from 0"}),
    [](const auto& param) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must be unique within the suite. Labels must therefore still differ after the
      // replacement: "species 11" becomes species_11 and "species -1" becomes species__1.
      std::string name = param.param.what;
      // The cast to unsigned char is needed because isalnum is undefined for a negative char
      // value.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace bf::test
