#include "platform/host/BrowserHost.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <cstring>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/StatsOverlay.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"

namespace bf {

struct BrowserHost::Impl {
  DesktopHost desktop;
  std::function<void(int)> finished;
  bool running = false;
  bool framed = false;
  bool keyboard = false;

  // A text field with the focus asks the page for its keyboard field (which opens a phone's
  // on-screen keyboard); the page hands back what is typed there.
  void SyncKeyboard() {
    EventSystem* ui = EventSystem::current();
    const bool want = ui && ui->wantsTextInput();
    if (want == keyboard) return;
    keyboard = want;
    EM_ASM({ if (Module.bfTextInput) Module.bfTextInput(!!$0); }, want);
  }

  static void Tick(void* self) {
    auto* m = static_cast<Impl*>(self);
    if (!m->running) return;
    const bool goOn = m->desktop.Frame();
    if (!m->framed) {
      m->framed = true;
      // When the first frame was drawn, in the page's clock (from the start of its loading).
      EM_ASM({ Module.bfFirstFrame = performance.now(); if (Module.bfOnFirstFrame) Module.bfOnFirstFrame(); });
    }
    m->SyncKeyboard();
    if (goOn) return;
    m->running = false;
    emscripten_cancel_main_loop();
    if (m->finished) m->finished(m->desktop.exitCode());
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<Impl*>(self)->desktop.SetHidden(e->hidden != 0);
    return EM_FALSE;
  }
};

BrowserHost::BrowserHost() : impl_(std::make_unique<Impl>()) {}
BrowserHost::~BrowserHost() = default;

bool BrowserHost::Open(Engine& engine, const HostOptions& options, std::string* error) {
  HostOptions window = options;
  // The page gives the canvas its size; SDL follows the size the page lays out.
  const int w = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientWidth : 0; });
  const int h = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientHeight : 0; });
  if (w > 0 && h > 0) {
    window.windowWidth = w;
    window.windowHeight = h;
  }
  if (!impl_->desktop.Open(engine, window, error)) return false;
  // The tab hidden: the game pauses at once (the browser stops the animation frames too).
  emscripten_set_visibilitychange_callback(impl_.get(), EM_FALSE, &Impl::Visibility);
  return true;
}

void BrowserHost::Start(std::function<void(int)> finished) {
  impl_->finished = std::move(finished);
  impl_->running = true;
  // 0 frames a second: the browser's animation frames; main returns at once.
  emscripten_set_main_loop_arg(&Impl::Tick, impl_.get(), 0, EM_FALSE);
}

// --- the store's files, reported to the page on every change ---

namespace {

sqlite3_vfs g_synced;
sqlite3_io_methods g_methods;
sqlite3_vfs* g_base = nullptr;

struct SyncedFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default layer's file, in the same allocation after this one
};

void FilesChanged() {
  EM_ASM({
    if (Module.bfFilesChanged) Module.bfFilesChanged();
  });
}

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<SyncedFile*>(f)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), out, n, at); }
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  FilesChanged();
  return Real(f)->pMethods->xWrite(Real(f), in, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  FilesChanged();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  FilesChanged();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* synced = reinterpret_cast<SyncedFile*>(file);
  synced->real = reinterpret_cast<sqlite3_file*>(synced + 1);
  synced->real->pMethods = nullptr;
  const int rc = g_base->xOpen(g_base, name, synced->real, flags, outFlags);
  if (rc != SQLITE_OK || !synced->real->pMethods) {
    file->pMethods = nullptr;
    return rc;
  }
  // The layer below may not have every method of the newest version; ours answers for the same ones.
  const int version = synced->real->pMethods->iVersion;
  g_methods.iVersion = version < g_methods.iVersion ? version : g_methods.iVersion;
  file->pMethods = &g_methods;
  if (flags & SQLITE_OPEN_CREATE) FilesChanged();
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  FilesChanged();
  return g_base->xDelete(g_base, name, syncDir);
}

}  // namespace

bool RegisterBrowserStoreVfs() {
  if (g_base) return true;
  g_base = sqlite3_vfs_find(nullptr);
  if (!g_base) return false;
  g_synced = *g_base;
  g_synced.zName = kBrowserStoreVfs;
  g_synced.pNext = nullptr;
  g_synced.szOsFile = static_cast<int>(sizeof(SyncedFile)) + g_base->szOsFile;
  g_synced.xOpen = &Open;
  g_synced.xDelete = &Delete;
  g_methods = sqlite3_io_methods{3,        &Close,       &Read,   &Write,     &Truncate,   &Sync,
                                 &FileSize, &Lock,        &Unlock, &CheckReservedLock,     &FileControl,
                                 &SectorSize, &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap,
                                 &Fetch,    &Unfetch};
  return sqlite3_vfs_register(&g_synced, 0) == SQLITE_OK;
}

}  // namespace bf

// --- what the page (and its tests) may ask of the running game ---

namespace {

std::string g_answer;

}  // namespace

extern "C" {

// The widget at `path` (an object's name, then names of children: "MenuCanvas/Overlays/...") as
// {"shown":..,"top":..,"x":..,"y":..,"w":..,"h":..,"screenW":..,"screenH":..} in drawable pixels with
// the origin top-left; "top" tells whether a press at its centre reaches it. "null" when absent.
EMSCRIPTEN_KEEPALIVE const char* bf_web_widget(const char* path) {
  using namespace bf;
  g_answer = "null";
  GameObject* g = path ? GameObject::Find(path) : nullptr;
  EventSystem* ui = EventSystem::current();
  if (!g || !ui || !g->rectTransform()) return g_answer.c_str();
  ui->UpdateLayout();
  const Rect r = ui->ScreenRect(g->rectTransform());
  GameObject* top = ui->RaycastTop(r.center());
  const bool onTop = top && top->transform()->IsChildOf(g->transform());
  InputState* input = Engine::current() ? Engine::current()->GetSubsystem<InputState>() : nullptr;
  const float screenH = input ? static_cast<float>(input->screenHeight()) : r.y + r.height;
  const float screenW = input ? static_cast<float>(input->screenWidth()) : r.x + r.width;
  g_answer = fmt::format(R"({{"shown":{},"top":{},"x":{},"y":{},"w":{},"h":{},"screenW":{},"screenH":{}}})",
                         g->activeInHierarchy(), onTop, r.x, screenH - (r.y + r.height), r.width, r.height,
                         screenW, screenH);
  return g_answer.c_str();
}

// The full-screen advert's close button as {"closable":..,"x":..,"y":..,"w":..,"h":..} (drawable pixels,
// origin top-left) while one is shown; "null" otherwise.
EMSCRIPTEN_KEEPALIVE const char* bf_web_advert() {
  using namespace bf;
  g_answer = "null";
  SdkRuntime* sdk = SdkRuntime::Find();
  InputState* input = Engine::current() ? Engine::current()->GetSubsystem<InputState>() : nullptr;
  if (!sdk || !sdk->fullScreen() || !input) return g_answer.c_str();
  const Vector2 screen{static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
  const Rect r = CloseButtonRect(screen);
  g_answer = fmt::format(R"({{"closable":{},"x":{},"y":{},"w":{},"h":{}}})", sdk->FullScreenClosable(), r.x,
                         screen.y - (r.y + r.height), r.width, r.height);
  return g_answer.c_str();
}

// Text typed on an on-screen keyboard (a physical keyboard reaches the game through SDL), and its
// backspace.
EMSCRIPTEN_KEEPALIVE void bf_web_text(const char* utf8) {
  if (bf::InputState* in = bf::Input::state(); in && utf8) in->Text(utf8);
}
EMSCRIPTEN_KEEPALIVE void bf_web_backspace() {
  bf::InputState* in = bf::Input::state();
  if (!in) return;
  in->KeyDown(bf::KeyCode::Backspace);
  in->SetFeedDelay(1);  // up in the next frame, so the press is seen
  in->KeyUp(bf::KeyCode::Backspace);
  in->SetFeedDelay(0);
}

// The frame-time overlay's times as its line shows them ("" while it is hidden).
EMSCRIPTEN_KEEPALIVE const char* bf_web_stats() {
  g_answer.clear();
  if (bf::StatsOverlay* o = bf::CurrentStatsOverlay(); o && o->shown) {
    g_answer = bf::StatsOverlay::Line(o->frameMs(), o->intervalMs(), 0, 0);
    g_answer = g_answer.substr(0, g_answer.find("  draws"));
  }
  return g_answer.c_str();
}

// The names of the children of the object at `path`, one a line.
EMSCRIPTEN_KEEPALIVE const char* bf_web_children(const char* path) {
  g_answer.clear();
  bf::GameObject* g = path ? bf::GameObject::Find(path) : nullptr;
  if (!g) return g_answer.c_str();
  for (int i = 0; i < g->transform()->childCount(); ++i)
    g_answer += g->transform()->GetChild(i)->gameObject()->name() + "\n";
  return g_answer.c_str();
}

// A stored value as text ("" when absent), for the page's tests of what was kept.
EMSCRIPTEN_KEEPALIVE const char* bf_web_pref(const char* key) {
  using bf::PreferenceStore;
  g_answer.clear();
  PreferenceStore* store = PreferenceStore::current;
  if (!store || !key || !store->HasKey(key)) return g_answer.c_str();
  const std::string s = store->GetString(key);
  if (!s.empty()) {
    g_answer = s;
  } else if (const int i = store->GetInt(key); i != 0) {
    g_answer = std::to_string(i);
  } else {
    g_answer = fmt::format("{}", store->GetFloat(key));
  }
  return g_answer.c_str();
}

// The scene shown (build index), and the player's animal's position as "x,y,z" ("" without one).
EMSCRIPTEN_KEEPALIVE int bf_web_scene() { return bf::SceneManager::activeBuildIndex(); }
// Frames the game has run (they stop while the tab is hidden).
EMSCRIPTEN_KEEPALIVE double bf_web_frames() {
  return bf::Engine::current() ? static_cast<double>(bf::Engine::current()->time.frameCount) : 0.0;
}
EMSCRIPTEN_KEEPALIVE const char* bf_web_player() {
  g_answer.clear();
  if (bf::GameObject* p = bf::GameObject::FindWithTag("Player")) {
    const bf::Vector3 v = p->transform()->position();
    g_answer = fmt::format("{},{},{}", v.x, v.y, v.z);
  }
  return g_answer.c_str();
}

}  // extern "C"

#else

namespace bf {

struct BrowserHost::Impl {};
BrowserHost::BrowserHost() = default;
BrowserHost::~BrowserHost() = default;
bool BrowserHost::Open(Engine&, const HostOptions&, std::string* error) {
  if (error) *error = "there is no browser: this host runs in the WebAssembly build only";
  return false;
}
void BrowserHost::Start(std::function<void(int)> finished) {
  if (finished) finished(1);
}
bool RegisterBrowserStoreVfs() { return false; }

}  // namespace bf

#endif
