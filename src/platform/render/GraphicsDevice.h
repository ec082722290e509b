// The GPU side of drawing, over OpenGL ES 3.0: a context (in a window, or hidden for headless
// runs and tests), the frame target that is read back for screenshots, shaders per ShaderKind,
// and uploads of meshes and textures. Only the render system and the hosts use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderSettings.h"

struct SDL_Window;

namespace bf {

class Mesh;
class Texture;
class Material;
struct DrawList2D;

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Color color;
  Vector2 uv;
};

// What shades a camera's view.
struct SceneLighting {
  Vector3 toLight{0, 1, 0};  // unit vector towards the sun
  Color lightColor = Color::black();  // colour times intensity; black when there is no sun
  Color ambient{0.3f, 0.3f, 0.3f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor;
  float fogDensity = 0, fogStart = 0, fogEnd = 1;
  Vector3 cameraPosition{0, 0, 0};
};

class GraphicsDevice {
 public:
  // A hidden window's context drawing into its own target of w x h pixels. With no display,
  // SDL's "offscreen" driver is tried. Null with *error set when no GLES 3 context can be made.
  static std::unique_ptr<GraphicsDevice> CreateOffscreen(int width, int height, std::string* error);
  // Starts loading the video system and the GL driver (tens of milliseconds for a software one) on a
  // helper thread, for a CreateOffscreen that comes later in the start. Until that CreateOffscreen,
  // the program makes no SDL calls of its own: SDL's start is not safe from two threads at once.
  static void PrepareOffscreen();
  // A context for a window made with SDL_WINDOW_OPENGL; Present() shows the frame in it.
  static std::unique_ptr<GraphicsDevice> CreateForWindow(SDL_Window* window, std::string* error);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void Resize(int width, int height);
  std::string rendererName() const;

  // --- one frame ---
  // Makes the context current, frees released GPU objects and clears the target to black. The 3D
  // view is drawn at `renderScale` of the target size and stretched on EndScene.
  void BeginFrame(float renderScale);
  int sceneWidth() const { return sceneW_; }
  int sceneHeight() const { return sceneH_; }
  // Viewport and scissor in scene-target pixels.
  void SetViewport(int x, int y, int w, int h);
  void Clear(bool color, Color c, bool depth);
  void DrawSky(const Material& sky, const Matrix4x4& inverseViewProjection, Vector3 sunDirection, Color sunColor);
  void SetLighting(const SceneLighting& l) { lighting_ = l; }
  void DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection, const Material& m);
  // One draw of the mesh at each of `models` (non-degenerate matrices), all with material `m`.
  void DrawMeshInstanced(const Mesh& mesh, const std::vector<Matrix4x4>& models, const Matrix4x4& viewProjection,
                         const Material& m);
  // Triangles given as loose vertices (particles, blob shadows), in world space.
  void DrawTriangles(const std::vector<Vertex>& vertices, const Matrix4x4& viewProjection, const Material& m,
                     bool depthOffset = false);
  void EndScene();
  // The UI, in target pixels (origin bottom-left), over everything.
  void DrawOverlay(const DrawList2D& list);
  // Window devices: shows the frame and swaps. Offscreen devices: waits until the frame is drawn.
  void Present();
  // The frame target as drawn so far.
  Bitmap ReadFrame() const;
  // Waits until the GPU has finished every command given so far (for timing a whole frame).
  void Finish() const;

  int drawCalls = 0;
  long long triangles = 0;

 private:
  GraphicsDevice() = default;
  bool Init(std::string* error);
  void MakeCurrent() const;
  void EnsureTargets();
  // Binds `t` (its pixels sent first when they changed). Its mipmap chain is made the first time it
  // is drawn smaller than its texels (`minified`): a picture only ever drawn at its size or larger
  // never samples one.
  unsigned Bind(const Texture* t, bool minified = true);
  void UploadMipmaps(const Texture& t);  // levels 1.. of the bound texture
  bool Upload(const Mesh& mesh);
  bool EnsureSurfaceProgram();
  // False when the surface program could not be linked (nothing is drawn with it then).
  bool UseSurface(const Matrix4x4& mvp, const Matrix4x4& model, const Material& m, bool lit, bool fog);
  void ApplyBlend(const Material& m);

  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
  };
  void MakeTarget(Target& t, int w, int h);  // its colour buffer
  void EnsureDepth(Target& t);
  void FreeTarget(Target& t);

  uint64_t id_ = 0;
  SDL_Window* window_ = nullptr;
  bool ownsWindow_ = false;
  void* context_ = nullptr;
  int width_ = 1, height_ = 1;
  int sceneW_ = 1, sceneH_ = 1;
  Target frame_, scene_;
  bool sceneSeparate_ = false;
  // The overlay's program is linked with the context; the surface and sky programs when a mesh or a
  // sky is first drawn (each costs a software driver a compile), and a failed one is not tried again.
  unsigned overlayProgram_ = 0, surfaceProgram_ = 0, skyProgram_ = 0;
  bool surfaceFailed_ = false, skyFailed_ = false;
  int overlayMvp_ = -1, overlayTex_ = -1;
  unsigned emptyVao_ = 0, streamVao_ = 0, streamVbo_ = 0, instanceVbo_ = 0;
  unsigned whiteTexture_ = 0;
  SceneLighting lighting_;
  struct Uniforms {
    int mvp, model, normalMat, texScale, tex, color, lit, toLight, lightColor, ambient, fogMode, fogColor, fogParams,
        camPos, instanced;
  } u_{};
  struct SkyUniforms {
    int invVP, zenith, horizon, sunDir, sunColor, sunSize, stars;
  } sky_{};
};

}  // namespace bf
