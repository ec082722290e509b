/*
 * Draws frames with OpenGL ES 3 into an offscreen target, then shows or reads back that target. A
 * frame runs BeginFrame, the viewport, clear and draw calls, EndScene, DrawOverlay, and then
 * Present or ReadFrame. The scene may be rendered smaller in scene_ and is stretched into frame_
 * by EndScene, while the overlay goes straight into frame_ at full size. Textures and meshes are
 * uploaded on first use and again when their version changes. GL state persists between calls, so
 * the draws set the state they depend on.
 */
#include "platform/render/GraphicsDevice.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/DrawList2D.h"
#include "platform/render/GpuGarbage.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace bf {
namespace {

// Starts at 1 because 0 stands for no device in gpu::Release and in the destructor.
std::atomic<uint64_t> g_nextDevice{1};

// One program serves single and instanced draws. With uInstanced set, uMVP holds only the
// view-projection and the model comes from attributes 4 to 7; the normal matrix is then derived
// per vertex, since uNormalMat holds one matrix for the whole draw. vWorld is passed on for the
// fog distance and for the side test in the lighting.
const char* kSurfaceVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;  // instanced draws: each copy's model matrix
uniform mat4 uMVP;  // instanced draws: the view-projection only
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec2 uTexScale;
uniform float uInstanced;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
void main() {
  if (uInstanced > 0.5) {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    gl_Position = uMVP * world;
  } else {
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uMVP * vec4(aPos, 1.0);
  }
  vColor = aColor;
  vUV = aUV * uTexScale;
}
)";

// Texture, material colour and vertex colour multiply, then light scales rgb, then fog mixes it;
// alpha is left out of the last two. A zero normal falls back to straight up. uFogParams is
// density, start, end: in linear mode with start 10 and end 110, a point 60 away gets f = 0.5, an
// even mix of surface and fog colour.
const char* kSurfaceFs = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCamPos;
out vec4 oColor;
void main() {
  vec4 base = texture(uTex, vUV) * uColor * vColor;
  vec3 rgb = base.rgb;
  if (uLit > 0.5) {
    vec3 n = vNormal;
    float len = length(n);
    n = len > 1e-5 ? n / len : vec3(0.0, 1.0, 0.0);
    // Light the side that faces the viewer, whatever the mesh's winding.
    if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
    rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
  }
  if (uFogMode > 0) {
    float d = length(vWorld - uCamPos);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else { float k = uFogParams.x * d; f = exp(-k * k); }
    rgb = mix(uFogColor, rgb, f);
  }
  oColor = vec4(rgb, base.a);
}
)";

// A single triangle covers the screen without a vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3), and what sticks out is clipped. Depth 1 puts it on the far plane.
const char* kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes to get its view direction, then colours by
// height: horizon to zenith above, a darkened horizon below. The sun disc is full within 0.6 of
// uSunSize, an angular radius in degrees, and fades out at that radius. Stars come from a hash of
// the direction cut into cells, so they stay fixed in the sky as the camera turns; with uStars at
// 1, about 0.6% of the cells light up.
const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvVP;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uStars;
out vec4 oColor;
void main() {
  vec4 a = uInvVP * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvVP * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = dir.y;
  vec3 col = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.55)) : mix(uHorizon, uHorizon * 0.55, clamp(-h * 4.0, 0.0, 1.0));
  if (uSunSize > 0.0) {
    float c = dot(dir, uSunDir);
    float r = radians(uSunSize);
    float disc = smoothstep(cos(r), cos(r * 0.6), c);
    float glow = pow(max(c, 0.0), 48.0) * 0.4;
    col += uSunColor * (disc + glow);
  }
  if (uStars > 0.0 && h > 0.0) {
    vec3 q = floor(dir * 260.0);
    float n = fract(sin(dot(q, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    col += step(1.0 - 0.006 * uStars, n) * vec3(0.85) * smoothstep(0.0, 0.25, h);
  }
  oColor = vec4(col, 1.0);
}
)";

// Returns 0 on failure, with the driver's log in *error, cut to the 1024-byte buffer; the shader
// object is deleted before that return.
unsigned Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 on failure, as Compile does, and each early exit frees what was made before it.
unsigned Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and live on until the program goes, so the
  // program is the one name to keep.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Records the layout of Vertex in the bound vertex array, together with the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound before the call. The locations match those
// in kSurfaceVs.
void SetVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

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
// the first success takes one more of each that is never given back, so the GL driver stays loaded
// for the whole run. Loading Mesa again costs
// tens of milliseconds per device, and a driver unloaded before exit leaves its allocations behind
// at addresses that no longer map to any library.
bool VideoUp() {
  if (!VideoUpOnce()) return false;
  // A function-local static, so the extra references are taken only by the first call that gets
  // this far.
  static const bool pinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)pinned;
  return true;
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

bool BlendedKind(const Material& m) { return m.IsBlended(); }

// Keeps the video system and the GL driver loaded for the rest of the process once a context was
// wanted: reloading the driver for every device is slow (a software rasteriser is large), and
// unloading it leaves its allocations unreachable, which leak checkers report against the game.
void PinGlDriver() {
  static bool pinned = false;
  if (pinned) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    // Gives back the reference just taken, so a later call can try again with the count unchanged.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  pinned = true;
}

}  // namespace

// Takes one video reference, which the device's destructor gives back; before a device exists, the
// failure path has to return it by hand. The window is only there to carry the context: it stays
// 16x16 and hidden while frames go to a framebuffer of the requested size.
std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateOffscreen(int width, int height, std::string* error) {
  // Makes SDL use EGL rather than GLX on X11 for the ES context; the hint has to precede the
  // window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (!VideoUp()) {
    if (error) *error = std::string("no video driver for a GL context: ") + SDL_GetError();
    return nullptr;
  }
  ContextAttributes();
  PinGlDriver();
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
  // On failure d is destroyed here, and its destructor releases what Init had made along with the
  // window and the video reference.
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

// Makes the context first, then the program, buffers and first target that need it. On failure it
// returns at once and leaves the clean-up to the destructor, which both creators trigger by
// dropping the device.
bool GraphicsDevice::Init(std::string* error) {
  ContextAttributes();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;  // the destructor releases the window and the video subsystem
  }
  MakeCurrent();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The attributes are a request, so the version string decides whether the context will do; the
  // shaders are written for version 300 es.
  if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
    if (error) *error = std::string("the context is not OpenGL ES 3: ") + (version ? version : "?");
    return false;
  }
  // Registered before any upload, since gpu::Release drops names of a device that is not live.
  id_ = g_nextDevice++;
  gpu::DeviceCreated(id_);
  surfaceProgram_ = Link(kSurfaceVs, kSurfaceFs, error);
  // The sky's program is linked when a sky is first drawn: a splash or a menu over a solid colour
  // never needs it, and each program costs a software driver a compile at the first frame.
  if (!surfaceProgram_) return false;
  auto U = [this](const char* n) { return glGetUniformLocation(surfaceProgram_, n); };
  // Filled by position, so the names must keep the order of the fields of u_. A uniform the linker
  // removed gives -1, which the glUniform calls ignore.
  u_ = {U("uMVP"),     U("uModel"),   U("uNormalMat"),  U("uTexScale"), U("uTex"),     U("uColor"),
        U("uLit"),     U("uToLight"), U("uLightColor"), U("uAmbient"),  U("uFogMode"), U("uFogColor"),
        U("uFogParams"), U("uCamPos"), U("uInstanced")};

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // The stream layout is recorded once; later draws refill streamVbo_ under the same name, so the
  // vertex array stays valid.
  SetVertexLayout();
  glBindVertexArray(0);

  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  // Stands in when a material or quad has no texture: sampling white leaves the material and
  // vertex colours unchanged.
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Rows are tightly packed in both directions, as the pixel vectors are.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  EnsureTargets();
  // The check applies to the framebuffer that MakeTarget left bound.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "the frame target is incomplete";
    return false;
  }
  return true;
}

// GL names can only be deleted with their own context current, so that comes first. Without a
// context, just the window and the video reference are left to release.
GraphicsDevice::~GraphicsDevice() {
  if (context_) {
    MakeCurrent();
    if (id_) gpu::DeviceDestroyed(id_);  // names still queued go with the context
    FreeTarget(frame_);
    FreeTarget(scene_);
    glDeleteProgram(surfaceProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTexture_);
    // Detached first, so the context is not current when it is deleted.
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

// Frees the old storage first and leaves the new framebuffer bound. Renderbuffers are enough here
// because the targets are blitted and read back, not sampled as textures.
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
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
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
  // Queued names are deleted now that the context that made them is current.
  for (const auto& g : gpu::Collect(id_)) {
    switch (g.kind) {
      case gpu::Kind::Texture: glDeleteTextures(1, &g.name); break;
      case gpu::Kind::Buffer: glDeleteBuffers(1, &g.name); break;
      case gpu::Kind::VertexArray: glDeleteVertexArrays(1, &g.name); break;
    }
  }
  // A scale of 0.5 on 1280x720 gives a 640x360 scene. Finite values are clamped to 0.25..1, while
  // NaN or infinity counts as 1. If rounding brings both sizes back to the full ones, no separate
  // target is used.
  const float s = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
  sceneW_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * s)));
  sceneH_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * s)));
  sceneSeparate_ = sceneW_ != width_ || sceneH_ != height_;
  EnsureTargets();
  drawCalls = 0;
  triangles = 0;

  // glClear obeys the scissor box and the write masks, and the last frame may have left them
  // changed, for instance depth writes off after the overlay.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  for (Target* t : {&frame_, &scene_}) {
    if (!t->fbo) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->w, t->h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneSeparate_ ? scene_.fbo : frame_.fbo);
  // On for the scene, so that Clear stays within the box given to SetViewport.
  glEnable(GL_SCISSOR_TEST);
}

// The viewport is at least 1x1 but the scissor box may be empty, so a view with no area draws and
// clears nothing. Coordinates are pixels of the bound target, which is scene-sized when the scale
// is reduced.
void GraphicsDevice::SetViewport(int x, int y, int w, int h) {
  glViewport(x, y, std::max(1, w), std::max(1, h));
  glScissor(x, y, std::max(0, w), std::max(0, h));
}

void GraphicsDevice::Clear(bool color, Color c, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    // Alpha is forced to 1, so the picture starts opaque whatever c.a is.
    glClearColor(c.r, c.g, c.b, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // A blended draw or the sky leaves depth writes off, and glClear would then skip the depth
    // buffer.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void GraphicsDevice::DrawSky(const Material& sky, const Matrix4x4& inverseViewProjection, Vector3 sunDirection,
                             Color sunColor) {
  // Linked on first use; skyFailed_ remembers a failure, so a program that does not build is not
  // compiled again each frame.
  if (!skyProgram_ && !skyFailed_) {
    std::string error;
    skyProgram_ = Link(kSkyVs, kSkyFs, &error);
    skyFailed_ = skyProgram_ == 0;
    auto S = [this](const char* n) { return glGetUniformLocation(skyProgram_, n); };
    if (skyProgram_) sky_ = {S("uInvVP"), S("uZenith"), S("uHorizon"), S("uSunDir"), S("uSunColor"), S("uSunSize"), S("uStars")};
  }
  if (!skyProgram_) return;  // the camera's clear colour shows instead
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(sky_.invVP, 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
  glUniform3f(sky_.zenith, sky.color.r, sky.color.g, sky.color.b);
  glUniform3f(sky_.horizon, sky.secondaryColor.r, sky.secondaryColor.g, sky.secondaryColor.b);
  // The shader compares this with a unit view direction by dot product, so it must have unit
  // length too.
  const Vector3 d = Vec3::Normalized(sunDirection);
  glUniform3f(sky_.sunDir, d.x, d.y, d.z);
  glUniform3f(sky_.sunColor, sunColor.r, sunColor.g, sunColor.b);
  glUniform1f(sky_.sunSize, std::max(0.0f, sky.GetFloat("_SunSize", 0.0f)));
  glUniform1f(sky_.stars, Mathf::Clamp01(sky.GetFloat("_Stars", 0.0f)));
  // The sky neither tests nor writes depth, so whatever is drawn later covers it. It has to come
  // before the meshes, or it would paint over them.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  ++triangles;
}

namespace {

// The next mipmap level of an RGBA8 image: each texel the mean of the (up to) 2x2 texels under it.
void HalveRgba(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& nw, int& nh) {
  // Sizes round down but not below 1: a 5x3 image becomes 2x1, its last column and row unread. A
  // width of 1 clamps x1 back to x0, which counts the same texel twice.
  nw = std::max(1, w / 2);
  nh = std::max(1, h / 2);
  dst.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(h - 1, 2 * y), y1 = std::min(h - 1, 2 * y + 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(w - 1, 2 * x), x1 = std::min(w - 1, 2 * x + 1);
      const uint8_t* a = &src[(static_cast<size_t>(y0) * w + x0) * 4];
      const uint8_t* b = &src[(static_cast<size_t>(y0) * w + x1) * 4];
      const uint8_t* c = &src[(static_cast<size_t>(y1) * w + x0) * 4];
      const uint8_t* d = &src[(static_cast<size_t>(y1) * w + x1) * 4];
      uint8_t* o = &dst[(static_cast<size_t>(y) * nw + x) * 4];
      // Adding 2 rounds to nearest: 1, 1, 0 and 0 sum to 2 and give 1 rather than 0. The sum is an
      // int, so four values of 255 do not overflow.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

// The mipmap chain is made here rather than by glGenerateMipmap: a software driver makes each level
// by drawing it, which compiles a blit pipeline at the first upload (most of a cold start's first
// frame on llvmpipe), where the box filter costs a few milliseconds for the largest texture.
void GraphicsDevice::UploadMipmaps(const Texture& t) {
  // Fills levels 1 and up of the texture now bound, whose level 0 the caller has just uploaded. It
  // runs down to 1x1, as a mipmap filter needs a complete chain: 8x2 gives 4x1, 2x1 and 1x1.
  int w = t.width(), h = t.height();
  const std::vector<uint8_t>* src = &t.pixels();
  std::vector<uint8_t> a, b;
  for (int level = 1; w > 1 || h > 1; ++level) {
    int nw = 0, nh = 0;
    // Two buffers take turns, since the level being read cannot be the one written: pixels to a, a
    // to b, b to a.
    std::vector<uint8_t>& dst = src == &a ? b : a;
    HalveRgba(*src, w, h, dst, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = &dst;
    w = nw;
    h = nh;
  }
}

// Binds to unit 0, which uTex reads, and returns the GL name. The texture remembers its device,
// name and uploaded version, so an unchanged one costs a single bind.
unsigned GraphicsDevice::Bind(const Texture* t) {
  glActiveTexture(GL_TEXTURE0);
  if (!t) {
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    return whiteTexture_;
  }
  const bool fresh = t->gpuDevice != id_ || t->gpuHandle == 0;
  if (fresh) {
    GLuint name = 0;
    glGenTextures(1, &name);
    t->gpuHandle = name;
    t->gpuDevice = id_;
    // A new name has no storage yet; 0 makes a texture of any other version upload below.
    t->gpuVersion = 0;
  }
  glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
  if (t->gpuVersion != t->version()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // Nearest filtering reads level 0 only, so the chain is made just for linear textures larger
    // than 1x1. Filter and wrap reach GL together with the pixels: a change to them takes effect
    // with the next version.
    const bool mips = t->filterLinear && (t->width() > 1 || t->height() > 1);
    if (mips) UploadMipmaps(*t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->filterLinear ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterLinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->gpuVersion = t->version();
  }
  return t->gpuHandle;
}

// Brings the mesh's GL buffers up to its version and returns whether there is anything to draw. An
// empty result is remembered too, as an index count of 0, so such a mesh is not rebuilt each
// frame.
bool GraphicsDevice::Upload(const Mesh& mesh) {
  if (mesh.gpuDevice == id_ && mesh.gpuVao && mesh.gpuVersion == mesh.version) return mesh.gpuIndexCount > 0;
  if (mesh.gpuDevice != id_ || !mesh.gpuVao) {
    glGenVertexArrays(1, &mesh.gpuVao);
    glGenBuffers(1, &mesh.gpuVbo);
    glGenBuffers(1, &mesh.gpuIbo);
    mesh.gpuDevice = id_;
  }
  const size_t n = mesh.vertices.size();
  std::vector<Vertex> v(n);
  for (size_t i = 0; i < n; ++i) {
    v[i].position = mesh.vertices[i];
    // Short attribute arrays are padded. A missing normal starts at zero so that face normals can
    // be summed into it.
    v[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0);
    v[i].color = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    v[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
  }
  // Triangles that name a vertex outside the mesh are dropped, not drawn from stray memory.
  std::vector<uint32_t> idx;
  idx.reserve(mesh.triangles.size());
  // Goes by whole triples, so leftover indices are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    idx.insert(idx.end(), {a, b, c});
    if (mesh.normals.size() < n) {  // missing normals: smooth ones from the faces
      // The cross product keeps its length, twice the triangle's area, so larger faces weigh more;
      // the fragment shader normalises the sum. Only vertices beyond the supplied normals receive
      // it.
      const Vector3 fn = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      for (uint32_t k : {a, b, c})
        if (k >= mesh.normals.size()) v[k].normal += fn;
    }
  }
  glBindVertexArray(mesh.gpuVao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  SetVertexLayout();
  // The index buffer binding belongs to the vertex array, so it is made while that is bound, and
  // draws need to bind only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  mesh.gpuIndexCount = static_cast<int>(idx.size());
  mesh.gpuVersion = mesh.version;
  return mesh.gpuIndexCount > 0;
}

// Sets each uniform in u_ for one draw, so no value of an earlier material carries over. Light and
// fog come from lighting_, which must hold the right values before the draw. Depth and blending
// are left to ApplyBlend.
void GraphicsDevice::UseSurface(const Matrix4x4& mvp, const Matrix4x4& model, const Material& m, bool lit,
                                bool fog) {
  glUseProgram(surfaceProgram_);
  glUniformMatrix4fv(u_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 m3(model);
  // The inverse transpose keeps normals at right angles to the surface under uneven scale. A
  // flattened model, such as scale (1, 0, 1), has determinant 0 and no inverse, so its plain
  // matrix is used.
  const glm::mat3 nm = std::abs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
  glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
  glUniform2f(u_.texScale, m.mainTextureScale.x, m.mainTextureScale.y);
  // Reset here because a uniform keeps its value in the program; DrawMeshInstanced turns it on
  // after this call.
  glUniform1f(u_.instanced, 0.0f);
  glUniform1i(u_.tex, 0);
  Color c = m.color;
  // Obstacles carry a second fade factor in alpha: alpha 0.8 with _Transparency 0.5 gives 0.4.
  if (m.shader == ShaderKind::Obstacle) c.a *= Mathf::Clamp01(m.GetFloat("_Transparency", 1.0f));
  glUniform4f(u_.color, c.r, c.g, c.b, c.a);
  glUniform1f(u_.lit, lit ? 1.0f : 0.0f);
  const Vector3 tl = Vec3::Normalized(lighting_.toLight);
  glUniform3f(u_.toLight, tl.x, tl.y, tl.z);
  glUniform3f(u_.lightColor, lighting_.lightColor.r, lighting_.lightColor.g, lighting_.lightColor.b);
  glUniform3f(u_.ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
  // The numbers match uFogMode in the shader: 0 none, 1 linear, 2 exponential, 3 exponential
  // squared.
  int mode = 0;
  if (fog && lighting_.fog)
    mode = lighting_.fogMode == FogMode::Linear ? 1 : (lighting_.fogMode == FogMode::Exponential ? 2 : 3);
  glUniform1i(u_.fogMode, mode);
  glUniform3f(u_.fogColor, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b);
  glUniform3f(u_.fogParams, lighting_.fogDensity, lighting_.fogStart, lighting_.fogEnd);
  const Vector3 cp = lighting_.cameraPosition;
  glUniform3f(u_.camPos, cp.x, cp.y, cp.z);
  Bind(m.mainTexture.get());
}

void GraphicsDevice::ApplyBlend(const Material& m) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (BlendedKind(m)) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: source 0.5 over 1 gives 0.5
    // + 0.5 = 1, where using the source alpha twice would give 0.25 + 0.5 = 0.75 and a see-through
    // read-back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, so they do not hide what is drawn after
    // them. Opaque geometry therefore belongs first.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

namespace {
// Decides whether light and ambient apply; the remaining kinds show their plain colour.
bool IsLitKind(ShaderKind k) { return k == ShaderKind::Lit || k == ShaderKind::Obstacle || k == ShaderKind::Transparent; }
}  // namespace

void GraphicsDevice::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection,
                              const Material& m) {
  if (!Upload(mesh)) return;
  // A mesh with a sky material is kept out of the fog, which would otherwise hide it at a
  // distance.
  UseSurface(viewProjection * model, model, m, IsLitKind(m.shader), m.shader != ShaderKind::Sky);
  ApplyBlend(m);
  glBindVertexArray(mesh.gpuVao);
  glDrawElements(GL_TRIANGLES, mesh.gpuIndexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls;
  triangles += mesh.gpuIndexCount / 3;
}

// Draws all copies with one call. The model is passed as identity and uMVP gets the
// view-projection alone, as the shader applies each copy's matrix. Blended copies are laid down in
// the order of models, without sorting.
void GraphicsDevice::DrawMeshInstanced(const Mesh& mesh, const std::vector<Matrix4x4>& models,
                                       const Matrix4x4& viewProjection, const Material& m) {
  if (models.empty() || !Upload(mesh)) return;
  UseSurface(viewProjection, Matrix4x4(1.0f), m, IsLitKind(m.shader), m.shader != ShaderKind::Sky);
  // Must follow UseSurface, which sets it to 0.
  glUniform1f(u_.instanced, 1.0f);
  ApplyBlend(m);
  glBindVertexArray(mesh.gpuVao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Matrix4x4)), models.data(),
               GL_STREAM_DRAW);
  // A mat4 attribute takes four locations, one per column: 4 to 7, at byte offsets 0, 16, 32 and
  // 48 of a 64-byte matrix. Divisor 1 moves on once per copy instead of once per vertex.
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(4 + col);
    glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<void*>(sizeof(Vector4) * col));
    glVertexAttribDivisor(4 + col, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.gpuIndexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(models.size()));
  // The mesh's own layout is left as single draws expect it.
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribDivisor(4 + col, 0);
    glDisableVertexAttribArray(4 + col);
  }
  glBindVertexArray(0);
  ++drawCalls;
  // Counted per copy: a 12-triangle mesh drawn 100 times adds 1200 triangles but one draw call.
  triangles += static_cast<long long>(mesh.gpuIndexCount / 3) * static_cast<long long>(models.size());
}

// Vertices are in world space, as the model matrix is identity, and are uploaded anew on each
// call. Fewer than three draw nothing.
void GraphicsDevice::DrawTriangles(const std::vector<Vertex>& vertices, const Matrix4x4& viewProjection,
                                   const Material& m, bool depthOffset) {
  if (vertices.size() < 3) return;
  UseSurface(viewProjection, Matrix4x4(1.0f), m, IsLitKind(m.shader), true);
  ApplyBlend(m);
  if (depthOffset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the triangles towards the viewer in depth, so ones lying on a surface
    // win over it instead of flickering.
    glPolygonOffset(-1.0f, -2.0f);
  }
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  // Rounded down to whole triangles: of 8 vertices, 6 are drawn.
  const GLsizei count = static_cast<GLsizei>(vertices.size() / 3 * 3);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glBindVertexArray(0);
  if (depthOffset) glDisable(GL_POLYGON_OFFSET_FILL);
  ++drawCalls;
  triangles += count / 3;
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

// Draws quads in list order, later ones on top, joining neighbours that share texture and clip
// into one draw. Textures A, A, B, A under one clip make three draws, since sorting them would
// change what covers what.
void GraphicsDevice::DrawOverlay(const DrawList2D& list) {
  if (list.quads.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.w, frame_.h);
  // Maps pixel (0, 0) to the bottom-left corner and (w, h) to the top-right one, so quad corners
  // go in as they are.
  const Matrix4x4 ortho = glm::ortho(0.0f, static_cast<float>(frame_.w), 0.0f, static_cast<float>(frame_.h));
  Material plain(ShaderKind::Unlit);
  UseSurface(ortho, Matrix4x4(1.0f), plain, false, false);
  // Set by hand instead of through ApplyBlend, which would turn the depth test on and let the
  // scene hide the interface.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);

  std::vector<Vertex> batch;
  const Texture* batchTex = nullptr;
  Rect batchClip{};
  // Draws what has gathered under batchTex and batchClip, so it has to run before either changes
  // and once more after the loop. Nothing gathered means nothing drawn, which covers the first
  // quad.
  auto flush = [&] {
    if (batch.empty()) return;
    if (batchClip.width > 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(batchClip.x)), static_cast<GLint>(std::floor(batchClip.y)),
                std::max(0, static_cast<GLsizei>(std::ceil(batchClip.width))),
                std::max(0, static_cast<GLsizei>(std::ceil(batchClip.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    Bind(batchTex);
    // Asks for fresh storage each time, so the driver need not wait for an earlier batch that
    // still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    ++drawCalls;
    triangles += static_cast<long long>(batch.size() / 3);
    batch.clear();
  };
  for (const Quad2D& q : list.quads) {
    // Only zero sizes are dropped here; a quad with a negative width or height is still drawn, as
    // BeginFrame turns culling off.
    if (q.rect.width == 0 || q.rect.height == 0 || q.color.a <= 0) continue;
    if (q.clip.width > 0 && q.clip.height <= 0) continue;  // clipped away entirely
    if (q.texture != batchTex || !(q.clip == batchClip)) {
      flush();
      batchTex = q.texture;
      batchClip = q.clip;
    }
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
    const Vertex a{{x0, y0, 0}, {0, 0, 1}, q.color, {u0, v0}}, b{{x1, y0, 0}, {0, 0, 1}, q.color, {u1, v0}},
        c{{x1, y1, 0}, {0, 0, 1}, q.color, {u1, v1}}, d{{x0, y1, 0}, {0, 0, 1}, q.color, {u0, v1}};
    // Two triangles sharing the diagonal from a to c, the corners running anticlockwise from the
    // bottom left when the sizes are positive.
    batch.insert(batch.end(), {a, b, c, a, c, d});
  }
  flush();
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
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
