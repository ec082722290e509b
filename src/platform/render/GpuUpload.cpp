// Uploads to the device: textures (with their mipmap chain) and meshes, each again only when its
// CPU copy has changed since it was last sent to this device.
#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Texture.h"

namespace bf {

using gles::SetVertexLayout;

namespace {

// The next mipmap level of an RGBA8 image: each texel the mean of the (up to) 2x2 texels under it.
void HalveRgba(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& nw, int& nh) {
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
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

// The mipmap chain is made here rather than by glGenerateMipmap: a software driver makes each level
// by drawing it, which compiles a blit pipeline at the first upload (most of a cold start's first
// frame on llvmpipe), where the box filter costs a few milliseconds for the largest texture.
void GraphicsDevice::UploadMipmaps(const Texture& t) {
  int w = t.width(), h = t.height();
  const std::vector<uint8_t>* src = &t.pixels();
  std::vector<uint8_t> a, b;
  for (int level = 1; w > 1 || h > 1; ++level) {
    int nw = 0, nh = 0;
    std::vector<uint8_t>& dst = src == &a ? b : a;
    HalveRgba(*src, w, h, dst, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = &dst;
    w = nw;
    h = nh;
  }
}

unsigned GraphicsDevice::Bind(const Texture* t, bool minified) {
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
    t->gpuVersion = 0;
    t->gpuMips = false;
  }
  glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
  const bool canMip = t->filterLinear && (t->width() > 1 || t->height() > 1);
  // Once drawn minified, a texture keeps its chain through later changes of its pixels.
  const bool mips = canMip && (t->gpuMips || minified);
  const bool changed = t->gpuVersion != t->version();
  if (changed) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterLinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->gpuVersion = t->version();
  }
  if (mips && (changed || !t->gpuMips)) UploadMipmaps(*t);
  if (changed || mips != t->gpuMips)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->filterLinear ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
  t->gpuMips = mips;
  return t->gpuHandle;
}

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
    v[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0);
    v[i].color = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    v[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
  }
  // Triangles that name a vertex outside the mesh are dropped, not drawn from stray memory.
  std::vector<uint32_t> idx;
  idx.reserve(mesh.triangles.size());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    idx.insert(idx.end(), {a, b, c});
    if (mesh.normals.size() < n) {  // missing normals: smooth ones from the faces
      const Vector3 fn = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      for (uint32_t k : {a, b, c})
        if (k >= mesh.normals.size()) v[k].normal += fn;
    }
  }
  glBindVertexArray(mesh.gpuVao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  SetVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  mesh.gpuIndexCount = static_cast<int>(idx.size());
  mesh.gpuVersion = mesh.version;
  return mesh.gpuIndexCount > 0;
}

}  // namespace bf
