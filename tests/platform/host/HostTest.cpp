// Both hosts over a tiny scene: frames, quitting, screenshots and, for the desktop host, SDL events
// turned into the game's input (through SDL's offscreen driver, so no display is needed).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Platform.h"
#include "platform/host/StatsOverlay.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// Records what the game sees each frame.
class Probe : public Component {
 public:
  int updates = 0, quits = 0;
  // The count is already 1 at the first comparison, so -1 never matches and the probe does not
  // quit by itself.
  int quitAtFrame = -1;
  std::vector<bool> pauses;
  // Runs parallel to pauses: entry i is the number of updates done when pause call i arrived,
  // which shows whether a frame ran between pausing and resuming.
  std::vector<int> updatesAtPause;
  bool sawA = false, sawFire1 = false, sawF11 = false;
  float maxHorizontal = 0;
  // Stays at (-1, -1) until a press is seen, a place no pointer inside the window can have.
  Vector2 pointer{-1, -1};
  bool pointerDown = false;
  std::string typed;
  void Update() override {
    ++updates;
    // The flags stick once set, so a key seen in a single frame still counts when the test looks
    // after the run.
    sawA = sawA || Input::GetKey(KeyCode::A);
    sawF11 = sawF11 || Input::GetKey(KeyCode::F11);
    sawFire1 = sawFire1 || Input::GetButton("Fire1");
    maxHorizontal = std::max(maxHorizontal, Input::GetAxis("Horizontal"));
    if (Input::GetMouseButtonDown(0)) {
      pointerDown = true;
      pointer = Vector2(Input::mousePosition());
    }
    // Adds up over the frames, so it does not matter in which of them the text arrives.
    typed += Input::inputString();
    // Asks to quit from inside a frame. That frame is expected to be the last, leaving updates
    // equal to quitAtFrame.
    if (updates == quitAtFrame) Application::Quit();
  }
  void OnApplicationQuit() override { ++quits; }
  void OnApplicationPause(bool p) override {
    pauses.push_back(p);
    updatesAtPause.push_back(updates);
  }
};

// Sets up an engine holding a camera and a probe, but no platform systems: a test either installs
// them for a headless run or opens a DesktopHost on the engine. Being a member, the engine
// outlives a host kept on the test's stack.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Camera* cam = [] {
      GameObject* g = GameObject::Create("Main Camera");
      g->SetTag("MainCamera");
      return g->AddComponent<Camera>();
    }();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0};
    cam->rect = {0, 0, 0.5f, 1};  // red on the left half, black on the right
    probe = GameObject::Create("Probe")->AddComponent<Probe>();
    options.windowWidth = 320;
    options.windowHeight = 180;
  }
  Engine engine;
  Probe* probe = nullptr;
  HostOptions options;
  TempDir dir{"bf-host"};
};

// Samples the middle of each half, well away from the border: pixels (80, 90) and (240, 90) for
// 320 x 180. The ASSERT leaves only this helper, so the calling test goes on after an unreadable
// picture.
void ExpectHalfRed(const std::filesystem::path& png, int w, int h) {
  std::string error;
  auto img = ReadPng(png, &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, w);
  EXPECT_EQ(img->height, h);
  EXPECT_GT(img->At(w / 4, h / 2).r, 0.95f);
  EXPECT_LT(img->At(w * 3 / 4, h / 2).r, 0.05f);
}

TEST_F(HostTest, HeadlessDrawsOnlyTheScreenshotFrame) {
  PlatformSystems s = InstallPlatform(engine, options.windowWidth, options.windowHeight);
  int drawn = 0;
  long long drawnAt = -1;
  // The provider is called when a frame is drawn, so it counts drawn frames, while the probe
  // counts updates.
  s.render->AddOverlayProvider([&](DrawList2D&) {
    ++drawn;
    drawnAt = engine.time.frameCount;
  });
  options.frames = 5;
  options.screenshot = dir / "shot.png";
  ASSERT_EQ(RunHeadless(engine, options), 0);
  EXPECT_EQ(probe->updates, 5);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(drawnAt, 5) << "frame N of --frames N";
  EXPECT_EQ(probe->quits, 1);
  ExpectHalfRed(options.screenshot, 320, 180);

  // Without a screenshot nothing is drawn and no device is made.
  Engine plain;
  PlatformSystems p = InstallPlatform(plain, 320, 180);
  HostOptions o;
  o.frames = 3;
  ASSERT_EQ(RunHeadless(plain, o), 0);
  EXPECT_EQ(p.render->device(), nullptr);
  EXPECT_FALSE(p.render->frameDrawn());
}

TEST_F(HostTest, HeadlessScreenshotStillWrittenWhenTheGameQuitsEarly) {
  InstallPlatform(engine, options.windowWidth, options.windowHeight);
  // The game stops at frame 2 of 50, so the frame normally kept for the picture never comes and
  // the last one reached must serve.
  probe->quitAtFrame = 2;
  options.frames = 50;
  options.screenshot = dir / "early.png";
  ASSERT_EQ(RunHeadless(engine, options), 0);
  EXPECT_EQ(probe->updates, 2);
  ExpectHalfRed(options.screenshot, 320, 180);

  Engine other;
  HostOptions bad = options;
  // The parent folder does not exist, so writing fails and the exit code has to say so.
  bad.screenshot = dir / "no-such-folder" / "x.png";
  bad.frames = 1;
  EXPECT_EQ(RunHeadless(other, bad), 1) << "a screenshot that cannot be written is a failed run";
}

TEST_F(HostTest, DesktopRunsFramesQuitsAndWritesTheScreenshot) {
  options.frames = 4;
  options.screenshot = dir / "desk.png";
  DesktopHost host;
  std::string error;
  ASSERT_TRUE(host.Open(engine, options, &error)) << error;
  EXPECT_EQ(host.width(), 320);
  // The window's size must also reach what the game reads, not just the host.
  EXPECT_EQ(Screen::width(), 320);
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(probe->updates, 4);
  EXPECT_EQ(probe->quits, 1);
  ExpectHalfRed(options.screenshot, 320, 180);
}

TEST_F(HostTest, DesktopStopsWhenTheGameQuitsOrTheWindowCloses) {
  {
    // The block closes this host before another one opens below.
    DesktopHost host;
    std::string error;
    ASSERT_TRUE(host.Open(engine, options, &error)) << error;
    probe->quitAtFrame = 3;
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(probe->quits, 1);
  }
  Engine second;
  // Create takes no engine, yet this probe must belong to second, so it is made right after that
  // engine.
  auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
  DesktopHost host;
  std::string error;
  ASSERT_TRUE(host.Open(second, options, &error)) << error;
  SDL_Event close{};
  close.type = SDL_QUIT;
  // Pushed after Open, when SDL is ready to take events, and before Run, which must handle the
  // queue ahead of its first frame. The quit callback still comes once.
  SDL_PushEvent(&close);
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(p->updates, 0) << "closed before the first frame";
  EXPECT_EQ(p->quits, 1);
}

// SDL events as a player makes them, pushed into SDL's queue: the game reads them as its input.
TEST_F(HostTest, DesktopFeedsSdlEventsIntoTheInput) {
  options.frames = 6;
  DesktopHost host;
  std::string error;
  ASSERT_TRUE(host.Open(engine, options, &error)) << error;
  // SDL copies the event into its queue, so the same variable can be cleared and filled again for
  // the next one.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;
  e.button.y = 30;  // 30 from the top of 180
  push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The largest value a signed 16-bit axis can hold, so the stick is fully to the right.
  e.caxis.value = 32767;
  push(e);
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;  // the host's own key: full screen, not game input
  push(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  // This letter takes two bytes in UTF-8, so the check below fails if text is cut or passed on
  // byte by byte as characters.
  SDL_strlcpy(e.text.text, "é", sizeof e.text.text);
  push(e);

  EXPECT_EQ(host.Run(), 0);
  EXPECT_TRUE(probe->sawA);
  EXPECT_TRUE(probe->pointerDown);
  // SDL counts y down from the top and the game counts it up from the bottom: 180 - 30 = 150.
  EXPECT_EQ(probe->pointer, Vector2(40, 150)) << "origin bottom-left";
  EXPECT_GT(probe->maxHorizontal, 0.99f) << "the left stick drives Horizontal";
  EXPECT_TRUE(probe->sawFire1) << "the south button is Fire1";
  EXPECT_EQ(probe->typed, "é");
  EXPECT_TRUE(host.fullscreen());
  EXPECT_FALSE(probe->sawF11);
}

// The frame-time overlay sits at the top centre: its dark box darkens the red half's right edge.
bool OverlayShownIn(const std::filesystem::path& png) {
  std::string error;
  auto img = ReadPng(png, &error);
  EXPECT_TRUE(img) << error;
  // ASSERT needs a function returning void, so a missing picture is reported above and left here
  // by hand.
  if (!img) return false;
  // Four pixels left of the middle is still in the red half. At 320 x 180 the samples are (156,
  // 172), near the top, and (156, 90): the first must be darkened and the second still red, so a
  // picture that is dark all over does not pass as an overlay.
  const int x = img->width / 2 - 4;
  return img->At(x, img->height - 8).r < 0.6f && img->At(x, img->height / 2).r > 0.95f;
}

TEST_F(HostTest, StatsOverlayTogglesWithF3AndStartsShownWithTheSwitch) {
  {
    Engine plain;
    HostOptions o = options;
    o.frames = 3;
    o.screenshot = dir / "hidden.png";
    InstallPlatform(plain, o.windowWidth, o.windowHeight);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->rect = {0, 0, 0.5f, 1};
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0};
    ASSERT_EQ(RunHeadless(plain, o), 0);
    EXPECT_FALSE(OverlayShownIn(o.screenshot)) << "hidden until asked for";
  }
  {
    options.frames = 3;
    // Handed over in extra, the list where the command-line parser puts this switch.
    options.extra = {"--stats"};
    options.screenshot = dir / "headless.png";
    InstallPlatform(engine, options.windowWidth, options.windowHeight);
    ASSERT_EQ(RunHeadless(engine, options), 0);
    EXPECT_TRUE(OverlayShownIn(options.screenshot)) << "--stats in a headless screenshot";
  }
}

TEST_F(HostTest, StatsOverlayF3InTheDesktopHost) {
  options.frames = 4;
  options.screenshot = dir / "desk-stats.png";
  DesktopHost host;
  std::string error;
  ASSERT_TRUE(host.Open(engine, options, &error)) << error;
  // Stops the test here if there is no overlay, as the next line goes through the pointer.
  ASSERT_TRUE(CurrentStatsOverlay());
  EXPECT_FALSE(CurrentStatsOverlay()->shown);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F3;
  // A single press: the key toggles, so a second one would hide the overlay again.
  SDL_PushEvent(&e);
  EXPECT_EQ(host.Run(), 0);
  EXPECT_TRUE(OverlayShownIn(options.screenshot));
}

// The frame rate is 1000 / interval, so 40 ms gives 25 fps, and an interval of 0 gives 0 instead
// of a division by zero. 4.25 lies exactly between two tenths and comes out as 4.2, the even one.
// A negative triangle count is shown as 0.
TEST(StatsOverlayLine, Figures) {
  struct Case {
    float ms, interval;
    int draws;
    long long tris;
    const char* line;
  } cases[] = {
      {4.25f, 1000.0f / 60, 64, 19892, "4.2 ms  60 fps  draws 64  tris 19,892"},
      {0, 0, 0, 0, "0.0 ms  0 fps  draws 0  tris 0"},  // before the first measured frame
      {12.5f, 40, 150, 999, "12.5 ms  25 fps  draws 150  tris 999"},
      {1, 10, 1, 1234567, "1.0 ms  100 fps  draws 1  tris 1,234,567"},
      {1, 10, 1, -5, "1.0 ms  100 fps  draws 1  tris 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatsOverlay::Line(c.ms, c.interval, c.draws, c.tris), c.line);
}

// SDL runs timer callbacks on a thread of their own, and pushing an event from there is allowed.
// This is what wakes the paused host: without it Run would go on waiting.
Uint32 PushRestore(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  return 0;  // once
}

// Minimised, the game is told it pauses and no frame runs until the window comes back.
TEST_F(HostTest, DesktopPausesWhileMinimised) {
  options.frames = 3;
  DesktopHost host;
  std::string error;
  ASSERT_TRUE(host.Open(engine, options, &error)) << error;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  // Goes in ahead of the minimise event and no key-up follows, so the key can only be let go by
  // the host itself.
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  // Started before Run, because Run does not return while the window is minimised.
  const SDL_TimerID timer = SDL_AddTimer(150, &PushRestore, nullptr);
  EXPECT_EQ(host.Run(), 0);
  // Removed before the timer subsystem is given back, so no callback can come after it.
  SDL_RemoveTimer(timer);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe->updatesAtPause, (std::vector<int>{0, 0})) << "no frame ran while minimised";
  // The full number of frames still runs afterwards: time spent minimised does not use up the
  // limit.
  EXPECT_EQ(probe->updates, 3);
  EXPECT_FALSE(probe->sawA) << "keys held when the window went away are let go";
}

}  // namespace
}  // namespace bf::test
