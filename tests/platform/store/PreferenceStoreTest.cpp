// Values written to the store read back at once, after a reopen and from another process; types
// never leak into each other; the PlayerPrefs face works with and without a store.
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <variant>

#include "platform/store/StoreTestSupport.h"
#include "support/TempDir.h"

namespace bf {
namespace {

using Value = std::variant<int, float, std::string>;

// One round trip: the alternative held by value picks the typed setter and getter, while name only
// labels failure messages.
struct Case {
  const char* name;
  std::string key;
  Value value;
};

// Keys must be distinct, because the round-trip test expects each one to be absent before its
// write and the final size to equal the number of cases.
std::vector<Case> RoundTripCases() {
  std::string big(20000, 'x');
  // Every seventh character varies (index 0 gives 'a', 7 gives 'h', 28 gives 'c'), so text that
  // comes back cut or shifted does not compare equal as a uniform run might.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
  return {
      {"int zero", "CC", 0},
      {"int negative", "DD", -1},
      {"int min", "Level15", std::numeric_limits<int>::min()},
      {"int max", "CharacterSpecialAttack03", std::numeric_limits<int>::max()},
      {"float fraction", "Sensitivity", 0.1f},
      {"float negative zero", "f-zero", -0.0f},
      {"float denormal", "f-denormal", std::numeric_limits<float>::denorm_min()},
      {"float max", "f-max", std::numeric_limits<float>::max()},
      {"float infinity", "f-inf", -std::numeric_limits<float>::infinity()},
      {"float nan", "f-nan", std::numeric_limits<float>::quiet_NaN()},
      {"text empty", "PlayerName", std::string()},
      {"text multi-byte", "name \xe7\x8b\xbc", std::string("\xc3\xa9l\xc3\xa9phant \xf0\x9f\x90\xba")},
      {"text quotes", "q'\"; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"text long", "long", big},
      {"empty key", "", 7},
  };
}

// Floats are compared by their bytes, since == would accept 0.0f for -0.0f. NaN is the exception:
// one NaN matches another whatever its bits. Values of different types never match, so int 0 and
// float 0 differ.
bool Same(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::isnan(*fa) ? std::isnan(fb) : std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

bool Set(PreferenceStore& store, const std::string& key, const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) return store.SetFloat(key, *f);
  return store.SetString(key, std::get<std::string>(v));
}

// The type argument is an index into Value (0 int, 1 float, anything else string), so reordering
// the variant's alternatives would break this function and TypeName.
Value Get(const PreferenceStore& store, const std::string& key, size_t type) {
  if (type == 0) return store.GetInt(key);
  if (type == 1) return store.GetFloat(key);
  return store.GetString(key);
}

const char* TypeName(size_t type) { return type == 0 ? "int" : type == 1 ? "float" : "string"; }

// May return null: ASSERT_TRUE cannot be used in a function that returns a value, so a failed open
// is only recorded here and each caller has to assert on the pointer before using it.
std::unique_ptr<PreferenceStore> OpenOk(const std::filesystem::path& file) {
  std::string error;
  auto store = PreferenceStore::Open(file, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

TEST(PreferenceStore, WrittenValuesReadBackAtOnceAfterReopenAndInAnotherProcess) {
  test::TempDir dir("store");
  const auto file = dir / "prefs.sqlite";
  const auto cases = RoundTripCases();
  {
    // The inner scope destroys this store before the helper processes open the same file.
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    for (const auto& c : cases) {
      EXPECT_FALSE(store->HasKey(c.key)) << c.name;
      ASSERT_TRUE(Set(*store, c.key, c.value)) << c.name;
      EXPECT_TRUE(store->HasKey(c.key)) << c.name;
      EXPECT_TRUE(Same(Get(*store, c.key, c.value.index()), c.value)) << c.name;
    }
  }
  for (const auto& c : cases) {
    // An empty key or a long text cannot be passed as an argument.
    const auto* text = std::get_if<std::string>(&c.value);
    if (c.key.empty() || (text && text->size() > 1000)) continue;
    // The tool runs as a process of its own, so its answer can only come from the file, not from
    // this test's memory.
    const auto got = test::RunTool({"get", file.string(), TypeName(c.value.index()), c.key});
    ASSERT_EQ(got.exitCode, 0) << c.name;
    Value read;
    if (c.value.index() == 0) read = std::atoi(got.out.c_str());
    // The printed text has to carry the exact float: Same compares bits, so the denormal, the sign
    // of -0.0f and the infinity must all survive the trip through text.
    if (c.value.index() == 1) read = std::strtof(got.out.c_str(), nullptr);
    // The output is taken whole, so even an added line break would fail the comparison.
    if (c.value.index() == 2) read = got.out;
    EXPECT_TRUE(Same(read, c.value)) << c.name << ": read \"" << got.out << "\"";
  }
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  // The reads above must not have created keys, and the cases the tool skipped, the empty key and
  // the long text, must be counted too.
  EXPECT_EQ(store->size(), cases.size());
  for (const auto& c : cases) EXPECT_TRUE(Same(Get(*store, c.key, c.value.index()), c.value)) << c.name;
}

TEST(PreferenceStore, WriteOfAProcessThatDiesWithoutClosingIsKept) {
  test::TempDir dir("store");
  const auto file = (dir / "prefs.sqlite").string();
  ASSERT_EQ(test::RunTool({"set", file, "int", "CurrentLevel", "3"}).exitCode, 0);
  // The second write of the key, 4 over 3, shows that the latest value wins and not merely that
  // some value survived.
  ASSERT_EQ(test::RunTool({"set", file, "int", "CurrentLevel", "4", "crash"}).exitCode, 0);
  ASSERT_EQ(test::RunTool({"set", file, "string", "PlayerName", "Grey", "crash"}).exitCode, 0);
  // SQLite removes the write-ahead log when the last connection closes cleanly, so a log still
  // present shows that the helper really ended without closing.
  EXPECT_TRUE(std::filesystem::exists(file + "-wal"));
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
  EXPECT_EQ(store->GetString("PlayerName"), "Grey");
}

TEST(PreferenceStore, KeyStoredWithAnotherTypeReadsAsDefault) {
  test::TempDir dir("store");
  const auto file = dir / "prefs.sqlite";
  struct Mismatch {
    const char* key;
    Value stored;
  };
  // The values would give themselves away if converted: 42 would read as 42.0f, 2.5f as 2 and "12"
  // as 12, where each must read as the default.
  const Mismatch cases[] = {{"i", 42}, {"f", 2.5f}, {"s", std::string("12")}, {"s0", std::string("")}};
  // The first pass writes and reads through the same store; the second writes nothing, so it
  // checks the types as loaded from the file.
  for (int reopen = 0; reopen < 2; ++reopen) {
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    for (const auto& c : cases) {
      if (reopen == 0) {
        ASSERT_TRUE(Set(*store, c.key, c.stored));
      }
      EXPECT_TRUE(store->HasKey(c.key));
      for (size_t type = 0; type < 3; ++type) {
        if (type == c.stored.index()) continue;
        EXPECT_TRUE(Same(Get(*store, c.key, type), type == 0   ? Value(0)
                                                    : type == 1 ? Value(0.0f)
                                                                : Value(std::string())))
            << c.key << " read as " << TypeName(type);
      }
      // A caller's own default applies just as for an absent key.
      if (c.stored.index() != 0) {
        // Skipped for the int key, which holds 42 and so must not fall back to the caller's 9.
        EXPECT_EQ(store->GetInt(c.key, 9), 9) << c.key;
      }
      if (c.stored.index() != 2) {
        EXPECT_EQ(store->GetString(c.key, "d"), "d") << c.key;
      }
    }
  }
  // A key written again with another type takes the new type only.
  {
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    // The key held int 42 until here, so an int read that still gave 42 would mean the old typed
    // value had outlived the new one.
    ASSERT_TRUE(store->SetString("i", "now text"));
    EXPECT_EQ(store->GetInt("i"), 0);
  }
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("i"), 0);
  EXPECT_EQ(store->GetString("i"), "now text");
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetFloat("absent", 1.5f), 1.5f);
}

TEST(PreferenceStore, ABatchIsOneCommitReadableAtOnceAndNests) {
  test::TempDir dir("bf-batch");
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  // Counted relative to this point, so commits made while opening do not matter.
  const int before = store->commits();
  {
    PreferenceStore::Batch outer(store.get());
    EXPECT_TRUE(store->SetInt("CC", 300));
    EXPECT_EQ(store->GetInt("CC"), 300);
    {
      PreferenceStore::Batch inner(store.get());
      EXPECT_TRUE(store->SetString("PlayerName", "Ash"));
      EXPECT_TRUE(store->SetFloat("Health0", 120));
    }
    EXPECT_TRUE(store->inBatch()) << "only the outermost scope ends the batch";
    // The inner scope has already ended, yet its two writes must still wait for the outer one.
    EXPECT_EQ(store->commits(), before);
    EXPECT_TRUE(store->SetInt("CC", 250));
  }
  EXPECT_FALSE(store->inBatch());
  // Four successful set calls, two of them on the same key, add up to a single commit.
  EXPECT_EQ(store->commits(), before + 1);
  {
    PreferenceStore::Batch nothing(store.get());
    EXPECT_TRUE(store->SetInt("CC", 250));  // unchanged: writes nothing
    // Committing a batch with nothing to write counts as success, and the commit count below stays
    // where it was.
    EXPECT_TRUE(nothing.Commit());
  }
  EXPECT_EQ(store->commits(), before + 1);
  // The old store must be closed first: in a plain assignment the right-hand side would open the
  // file again while the old store still had it open.
  store.reset();
  store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("CC"), 250);
  EXPECT_EQ(store->GetString("PlayerName"), "Ash");
  EXPECT_FLOAT_EQ(store->GetFloat("Health0"), 120);

  // In memory, and with no store at all, a batch is harmless.
  auto memory = PreferenceStore::OpenInMemory();
  {
    PreferenceStore::Batch b(memory.get());
    EXPECT_TRUE(memory->SetInt("CC", 1));
  }
  EXPECT_EQ(memory->GetInt("CC"), 1);
  PreferenceStore::Batch none(nullptr);
  EXPECT_TRUE(none.Commit());
}

TEST(PlayerPrefs, WithoutAStoreReadsDefaultsAndRefusesWrites) {
  // The current store is shared by the whole process, so this test relies on every earlier one
  // having left it null.
  ASSERT_EQ(PreferenceStore::current, nullptr);
  EXPECT_FALSE(PlayerPrefs::SetInt("CC", 5));
  EXPECT_FALSE(PlayerPrefs::SetFloat("Sensitivity", 0.5f));
  EXPECT_FALSE(PlayerPrefs::SetString("PlayerName", "a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CC"));
  EXPECT_EQ(PlayerPrefs::GetInt("CC"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CC", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "");
}

TEST(PlayerPrefs, UsesTheCurrentStoreUntilItCloses) {
  test::TempDir dir("store");
  const auto file = dir / "prefs.sqlite";
  {
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    // Only a raw pointer is set; the local unique_ptr still owns the store.
    PreferenceStore::current = store.get();
    EXPECT_TRUE(PlayerPrefs::SetInt("CC", 120));
    EXPECT_TRUE(PlayerPrefs::SetFloat("Sensitivity", 0.1f));
    EXPECT_TRUE(PlayerPrefs::SetString("PlayerName", "Ash"));
    EXPECT_EQ(store->GetInt("CC"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("CC"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ash");
    // The type rule holds through this face too: the key holds int 120, so a float read gives 0
    // and not 120.
    EXPECT_EQ(PlayerPrefs::GetFloat("CC"), 0.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("CC"));
  }
  // The store detaches itself when it goes: no dangling current store.
  EXPECT_EQ(PreferenceStore::current, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("CC"), 0);

  auto memory = PreferenceStore::OpenInMemory();
  PreferenceStore::current = memory.get();
  EXPECT_TRUE(PlayerPrefs::SetInt("CC", 7));
  EXPECT_EQ(PlayerPrefs::GetInt("CC"), 7);
  EXPECT_FALSE(memory->persistent());
  // Cleared by hand because memory lives until the end of the test, and the file opened next is to
  // be checked directly.
  PreferenceStore::current = nullptr;

  auto reopened = OpenOk(file);
  ASSERT_TRUE(reopened);
  // Still 120 and not 7: the write made while the in-memory store was current never reached the
  // file.
  EXPECT_EQ(reopened->GetInt("CC"), 120);
}

}  // namespace
}  // namespace bf
