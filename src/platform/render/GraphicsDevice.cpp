#include "platform/render/GraphicsDevice.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/render/DrawList2D.h"
#include "platform/render/GpuGarbage.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Texture.h"

namespace bf {
namespace {

using gles::kSurfaceFs;
using gles::kSurfaceVs;
using gles::Link;
using gles::SetVertexLayout;

// Starts at 1 because 0 stands for no device in gpu::Release and in the destructor.
std::atomic<uint64_t> g_nextDevice{1};

// SDL counts references to the subsystem. If video is already up, this only raises the count, so a
// true result leaves the caller owing one SDL_QuitSubSystem either way.
bool VideoUpOnce() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // No display: a hidden window still gets a real context through the offscreen driver.
  if (std::getenv("SDL_VIDEODRIVER")) return false;
  // Reached only when SDL_VIDEODRIVER is absent, so a driver chosen through the environment is not
  // replaced.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Every device takes one reference on the video subsystem and SDL one on the GL library per window;
// the first success here takes one more of each that is never given back, so the GL driver stays
// loaded for the whole run. Loading Mesa again costs tens of milliseconds per device, and a driver
// unloaded before exit leaves its allocations behind at addresses that no longer map to any library.
// The first call may come from PrepareOffscreen's thread; a device made meanwhile waits for it (the
// static's initialisation is one at a time). A pin that fails is not tried again: devices then load
// the driver each, as they would without it.
bool PinGlDriver() {
  static const bool pinned = [] {
    if (!VideoUpOnce()) return false;
    if (SDL_GL_LoadLibrary(nullptr) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }();
  return pinned;
}

bool VideoUp() {
  PinGlDriver();
  return VideoUpOnce();
}

// The helper thread of PrepareOffscreen, joined by the first device or at exit.
struct Preparation {
  std::mutex m;
  std::thread thread;
  void Join() {
    std::lock_guard<std::mutex> lock(m);
    if (thread.joinable()) thread.join();
  }
  ~Preparation() { Join(); }
};
Preparation& ThePreparation() {
  static Preparation p;
  return p;
}

// SDL reads these when it creates a window or a context, so they must be set before either. The
// depth bits concern the window's own buffer; the frame targets choose theirs in MakeTarget.
void ContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

void GraphicsDevice::PrepareOffscreen() {
  Preparation& p = ThePreparation();
  std::lock_guard<std::mutex> lock(p.m);
  if (p.thread.joinable()) return;
  try {
    p.thread = std::thread([] {
      SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
      PinGlDriver();
      SDL_TLSCleanup();  // the error text and other per-thread state SDL kept for this thread
    });
  } catch (const std::system_error&) {
    // No thread: the first device loads everything itself.
  }
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateOffscreen(int width, int height, std::string* error) {
  ThePreparation().Join();
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (!VideoUp()) {
    if (error) *error = std::string("no video driver for a GL context: ") + SDL_GetError();
    return nullptr;
  }
  ContextAttributes();
  SDL_Window* w = SDL_CreateWindow("brakenfell", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    if (error) *error = std::string("cannot create a hidden GL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<GraphicsDevice> d(new GraphicsDevice());
  d->window_ = w;
  d->ownsWindow_ = true;
  d->width_ = std::max(1, width);
  d->height_ = std::max(1, height);
  if (!d->Init(error)) return nullptr;
  return d;
}

// The window stays the caller's and must outlive the device, whose destructor makes the context
// current on it once more. The video reference taken here is separate from the caller's own and is
// returned by the destructor.
std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateForWindow(SDL_Window* window, std::string* error) {
  if (!window) {
    if (error) *error = "no window";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  PinGlDriver();  // the window loaded it; this keeps it past the window
  std::unique_ptr<GraphicsDevice> d(new GraphicsDevice());
  d->window_ = window;
  int w = 0, h = 0;
  // The drawable size is in pixels, which on a high-DPI display can exceed the window size.
  SDL_GL_GetDrawableSize(window, &w, &h);
  d->width_ = std::max(1, w);
  d->height_ = std::max(1, h);
  if (!d->Init(error)) return nullptr;
  return d;
}

bool GraphicsDevice::Init(std::string* error) {
  ContextAttributes();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;  // the destructor releases the window and the video subsystem
  }
  MakeCurrent();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
    if (error) *error = std::string("the context is not OpenGL ES 3: ") + (version ? version : "?");
    return false;
  }
  id_ = g_nextDevice++;
  gpu::DeviceCreated(id_);
  overlayProgram_ = Link(gles::kOverlayVs, gles::kOverlayFs, error);
  if (!overlayProgram_) return false;
  overlayMvp_ = glGetUniformLocation(overlayProgram_, "uMVP");
  overlayTex_ = glGetUniformLocation(overlayProgram_, "uTex");

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  SetVertexLayout();
  glBindVertexArray(0);

  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  EnsureTargets();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "the frame target is incomplete";
    return false;
  }
  return true;
}

bool GraphicsDevice::EnsureSurfaceProgram() {
  if (surfaceProgram_ || surfaceFailed_) return surfaceProgram_ != 0;
  std::string error;
  surfaceProgram_ = Link(kSurfaceVs, kSurfaceFs, &error);
  if (!surfaceProgram_) {
    surfaceFailed_ = true;
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "brakenfell: meshes are not drawn: %s", error.c_str());
    return false;
  }
  auto U = [this](const char* n) { return glGetUniformLocation(surfaceProgram_, n); };
  u_ = {U("uMVP"),     U("uModel"),   U("uNormalMat"),  U("uTexScale"), U("uTex"),     U("uColor"),
        U("uLit"),     U("uToLight"), U("uLightColor"), U("uAmbient"),  U("uFogMode"), U("uFogColor"),
        U("uFogParams"), U("uCamPos"), U("uInstanced")};
  return true;
}

GraphicsDevice::~GraphicsDevice() {
  if (context_) {
    MakeCurrent();
    if (id_) gpu::DeviceDestroyed(id_);  // names still queued go with the context
    FreeTarget(frame_);
    FreeTarget(scene_);
    glDeleteProgram(overlayProgram_);
    glDeleteProgram(surfaceProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTexture_);
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Several devices can exist in one process, each with its own context. The scene and overlay calls
// between BeginFrame and Present do not repeat this, so they rely on BeginFrame's context staying
// current.
void GraphicsDevice::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

// glGetString can return null, which is shown as a question mark.
std::string GraphicsDevice::rendererName() const {
  MakeCurrent();
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(v ? v : "?") + " on " + (r ? r : "?");
}

// Only notes the size; the next BeginFrame rebuilds the targets, so a frame already drawn can
// still be read at its old size.
void GraphicsDevice::Resize(int width, int height) {
  width_ = std::clamp(width, 1, 16384);
  height_ = std::clamp(height, 1, 16384);
}

void GraphicsDevice::MakeTarget(Target& t, int w, int h) {
  FreeTarget(t);
  t.w = w;
  t.h = h;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
}

// A target gets its depth buffer when a mesh is first drawn into it: a frame of UI and sky only (a
// splash, a menu without a stage) never needs one, and a software driver clears every buffer it has.
void GraphicsDevice::EnsureDepth(Target& t) {
  if (t.depth || !t.fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.w, t.h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // Cleared as BeginFrame clears the depth of every target.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST), mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDepthMask(mask);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GraphicsDevice::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Storage is reallocated only when a size differs, so a steady size costs no allocation per frame.
// scene_ is kept only while the scene is drawn at a reduced size.
void GraphicsDevice::EnsureTargets() {
  if (frame_.w != width_ || frame_.h != height_) MakeTarget(frame_, width_, height_);
  if (sceneSeparate_ && (scene_.w != sceneW_ || scene_.h != sceneH_)) MakeTarget(scene_, sceneW_, sceneH_);
  if (!sceneSeparate_ && scene_.fbo) FreeTarget(scene_);
}

void GraphicsDevice::BeginFrame(float renderScale) {
  MakeCurrent();
  for (const auto& g : gpu::Collect(id_)) {
    switch (g.kind) {
      case gpu::Kind::Texture: glDeleteTextures(1, &g.name); break;
      case gpu::Kind::Buffer: glDeleteBuffers(1, &g.name); break;
      case gpu::Kind::VertexArray: glDeleteVertexArrays(1, &g.name); break;
    }
  }
  const float s = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
  sceneW_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * s)));
  sceneH_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * s)));
  sceneSeparate_ = sceneW_ != width_ || sceneH_ != height_;
  EnsureTargets();
  drawCalls = 0;
  triangles = 0;

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  for (Target* t : {&frame_, &scene_}) {
    if (!t->fbo) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->w, t->h);
    glClear(GL_COLOR_BUFFER_BIT | (t->depth ? GL_DEPTH_BUFFER_BIT : 0));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneSeparate_ ? scene_.fbo : frame_.fbo);
  glEnable(GL_SCISSOR_TEST);
}

// Belongs between the last scene draw and the overlay. glBlitFramebuffer obeys the scissor box, so
// the test goes off first. Only colour is copied: GL does not allow linear filtering for depth,
// and the overlay does not test it.
void GraphicsDevice::EndScene() {
  glDisable(GL_SCISSOR_TEST);
  if (sceneSeparate_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, scene_.w, scene_.h, 0, 0, frame_.w, frame_.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.w, frame_.h);
}

void GraphicsDevice::Present() {
  if (ownsWindow_) {
    // Nothing shows an offscreen frame, so nothing throttles the driver: a software driver then
    // queues frame after frame with their stream buffers (hundreds of MB within seconds). Waiting
    // for each frame keeps one in flight, as a swap would.
    MakeCurrent();
    glFinish();
    return;
  }
  MakeCurrent();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The window may have changed size since the frame was begun, so the copy stretches to the
  // current drawable size.
  glBlitFramebuffer(0, 0, frame_.w, frame_.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  SDL_GL_SwapWindow(window_);
}

// Blocks until the driver has carried out the commands issued so far on this context.
void GraphicsDevice::Finish() const {
  MakeCurrent();
  glFinish();
}

// Returns an empty Bitmap when there is no target. It reads frame_, so with a reduced scale the
// scene is in it only after EndScene. glReadPixels waits for pending drawing and delivers the
// bottom row first, the order Bitmap keeps.
Bitmap GraphicsDevice::ReadFrame() const {
  MakeCurrent();
  Bitmap img;
  if (!frame_.fbo) return img;
  img.width = frame_.w;
  img.height = frame_.h;
  img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  return img;
}

}  // namespace bf
