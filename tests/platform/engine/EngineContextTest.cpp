/*
 * Checks that state which looks global belongs to one engine. Context values, EngineLocal and
 * Published all read from the engine that is current: making an Engine makes it current, its end
 * gives the place back to the one before, and Frame puts its own engine in place while it runs.
 * Nested and successive engines show that nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"

namespace bf::test {
namespace {

// Records its destruction, so the order and the moment a context lets go of its values show.
struct Noted {
  // Must outlive the engine, since the destructor writes to it; the test declares the log outside
  // the engine's block.
  std::vector<std::string>* log;
  std::string name;
  Noted(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  ~Noted() { log->push_back(name); }
};
// The context finds values by type, so First and Second are separate types with the same
// behaviour.
struct First : Noted {
  using Noted::Noted;
};
struct Second : Noted {
  using Noted::Noted;
};
// Reaches the context from its destructor, as a package's world tearing down might.
struct UsesContextOnDestroy {
  std::vector<std::string>* log;
  // Older values go last, so First must still be found here while the context is being emptied.
  ~UsesContextOnDestroy() { log->push_back(CurrentEngineContext() && CurrentEngineContext()->contains<First>() ? "first still there" : "first gone"); }
};

// A published manager, as the game's are.
class Manager : public Component {
 public:
  static inline Published<Manager> Instance;
  static inline Published<Manager> Borrowed;  // a second static of the same type: its own slot
  void Awake() override { Instance = this; }
};

EngineLocal<int> counter{7};

TEST(EngineContextTest, ValuesAreMadeOnceFoundByTypeAndDestroyedNewestFirstWithTheEngine) {
  std::vector<std::string> log;
  {
    Engine engine;
    EngineContext& ctx = engine.ctx();
    EXPECT_EQ(ctx.find<First>(), nullptr);
    EXPECT_THROW(ctx.get<First>(), std::logic_error);
    First& a = ctx.emplace<First>(&log, "first");
    EXPECT_EQ(&ctx.emplace<First>(&log, "ignored"), &a) << "emplace keeps an existing value";
    ctx.emplace<UsesContextOnDestroy>(&log);
    ctx.emplace<Second>(&log, "second");
    EXPECT_EQ(&ctx.get<First>(), &a);
    EXPECT_TRUE(ctx.contains<Second>());

    // Replacing destroys the old value at once, which puts "second" in the log; the ignored
    // emplace above added nothing.
    ctx.insert_or_assign<Second>(&log, "second again");
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(ctx.erase<Second>());
    EXPECT_FALSE(ctx.erase<Second>());
    EXPECT_EQ(ctx.size(), 2u);
    // Drops the entry left by erasing Second, so that the last check sees only what the engine's
    // end destroys.
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"first still there", "first"})) << "newest first, once, with the engine";
}

TEST(EngineContextTest, EngineLocalsStartFromTheirInitialValueInEachEngine) {
  EXPECT_EQ(counter.get(), 7) << "no engine: the initial value";
  EXPECT_THROW(counter = 1, std::logic_error) << "writing needs an engine";
  {
    Engine outer;
    counter = 8;
    {
      Engine inner;
      EXPECT_EQ(counter.get(), 7) << "a nested engine starts clean";
      counter = 9;
      // If Frame did not put the inner engine back, the next read would give the outer one's 8.
      outer.Frame(0.01f);  // a frame of the outer engine runs with it current
      EXPECT_EQ(counter.get(), 9);
    }
    EXPECT_EQ(counter.get(), 8) << "the outer engine's value is kept";
  }
  Engine later;
  EXPECT_EQ(counter.get(), 7) << "an engine made after another starts clean";
}

// Reads the published manager in its engine's frame.
class Peek : public Component {
 public:
  Manager* seen = nullptr;
  // Runs with Peek's own engine current, and keeps what Instance gives there for the test to read
  // after the frame.
  void Update() override { seen = Manager::Instance.get(); }
};

TEST(EngineContextTest, PublishedManagersBelongToTheEngineTheyWereMadeIn) {
  auto outer = std::make_unique<Engine>();
  Manager* a = GameObject::Create("Manager")->AddComponent<Manager>();
  Peek* peek = GameObject::Create("Peek")->AddComponent<Peek>();
  ASSERT_EQ(Manager::Instance.get(), a);
  {
    Engine inner;
    EXPECT_FALSE(Manager::Instance) << "the outer engine's manager is not the inner one's";
    Manager* b = GameObject::Create("Manager")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance, b);

    outer->Frame(0.01f);
    EXPECT_EQ(peek->seen, a) << "a frame of the outer engine sees its own manager";
    EXPECT_EQ(Engine::current(), &inner) << "and the inner engine is current again after it";

    Manager::Borrowed = Manager::Instance;
    EXPECT_EQ(Manager::Borrowed, b);
    EXPECT_EQ(Ref<Manager>(Manager::Borrowed), b);
  }
  EXPECT_EQ(Manager::Instance, a) << "the inner engine's end leaves the outer one's manager";
  EXPECT_FALSE(Manager::Borrowed) << "the inner engine's values went with it";
  outer.reset();
  EXPECT_FALSE(Manager::Instance);
  // With no engine current the published value is empty: testing it gives false, but reaching
  // through it throws.
  EXPECT_THROW(Manager::Instance->GetInstanceID(), MissingReferenceException);
  Manager::Instance = nullptr;  // clearing with no engine current does nothing

  Engine fresh;
  EXPECT_FALSE(Manager::Instance) << "a new engine starts with no manager published";
}

TEST(EngineContextTest, InstanceIdsCountInEachEngine) {
  auto ids = [] {
    std::vector<uint64_t> out;
    for (int i = 0; i < 3; ++i) out.push_back(GameObject::Create("x")->GetInstanceID());
    return out;
  };
  std::vector<uint64_t> first;
  {
    Engine a;
    // The first engine is gone before the second starts, so equal lists show that the count does
    // not carry on.
    first = ids();
  }
  Engine b;
  EXPECT_EQ(ids(), first) << "a run in a new engine numbers its objects as a fresh process would";
}

}  // namespace
}  // namespace bf::test
