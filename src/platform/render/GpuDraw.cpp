// The device's draw calls within a frame: viewport and clear, the sky, meshes (single and
// instanced), loose triangles and the 2D overlay, with the surface program's uniforms and blending.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/DrawList2D.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Texture.h"

namespace bf {

using gles::kSkyFs;
using gles::kSkyVs;
using gles::Link;

namespace {
bool BlendedKind(const Material& m) { return m.IsBlended(); }
bool IsLitKind(ShaderKind k) { return k == ShaderKind::Lit || k == ShaderKind::Obstacle || k == ShaderKind::Transparent; }
}  // namespace

void GraphicsDevice::SetViewport(int x, int y, int w, int h) {
  // The viewport stays at least one pixel wide and high, while the scissor box may be empty: a
  // width of -5 becomes 1 here and 0 below.
  glViewport(x, y, std::max(1, w), std::max(1, h));
  glScissor(x, y, std::max(0, w), std::max(0, h));
}

void GraphicsDevice::Clear(bool color, Color c, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear obeys the depth mask, and the sky, blended meshes and the overlay leave it off;
    // without this line the depth buffer would keep its old values.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void GraphicsDevice::DrawSky(const Material& sky, const Matrix4x4& inverseViewProjection, Vector3 sunDirection,
                             Color sunColor) {
  // The program is linked at the first sky drawn. A failure is remembered, so a broken shader is
  // not compiled again each frame.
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
  const Vector3 d = Vec3::Normalized(sunDirection);
  glUniform3f(sky_.sunDir, d.x, d.y, d.z);
  glUniform3f(sky_.sunColor, sunColor.r, sunColor.g, sunColor.b);
  glUniform1f(sky_.sunSize, std::max(0.0f, sky.GetFloat("_SunSize", 0.0f)));
  glUniform1f(sky_.stars, Mathf::Clamp01(sky.GetFloat("_Stars", 0.0f)));
  // The sky neither tests nor writes depth, so it covers what is already in its viewport and
  // whatever is drawn later goes over it. ApplyBlend sets these states again for the next mesh.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  ++triangles;
}

// Sets the surface program's uniforms afresh on each call, so nothing carries over from the
// previous material. Returns false when there is no program, before any GL state is touched here.
bool GraphicsDevice::UseSurface(const Matrix4x4& mvp, const Matrix4x4& model, const Material& m, bool lit,
                                bool fog) {
  if (!EnsureSurfaceProgram()) return false;
  glUseProgram(surfaceProgram_);
  glUniformMatrix4fv(u_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 m3(model);
  // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2, 1,
  // 1) gives (0.5, 1, 1). A matrix flattened to almost no volume has no usable inverse and is
  // taken as it is.
  const glm::mat3 nm = std::abs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
  glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
  glUniform2f(u_.texScale, m.mainTextureScale.x, m.mainTextureScale.y);
  glUniform1f(u_.instanced, 0.0f);
  glUniform1i(u_.tex, 0);
  Color c = m.color;
  // An obstacle fades through its own factor on top of the colour's alpha: 0.8 with a factor of
  // 0.5 draws at 0.4.
  if (m.shader == ShaderKind::Obstacle) c.a *= Mathf::Clamp01(m.GetFloat("_Transparency", 1.0f));
  glUniform4f(u_.color, c.r, c.g, c.b, c.a);
  glUniform1f(u_.lit, lit ? 1.0f : 0.0f);
  const Vector3 tl = Vec3::Normalized(lighting_.toLight);
  glUniform3f(u_.toLight, tl.x, tl.y, tl.z);
  glUniform3f(u_.lightColor, lighting_.lightColor.r, lighting_.lightColor.g, lighting_.lightColor.b);
  glUniform3f(u_.ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
  // 0 is no fog, 1 linear, 2 exponential and 3 any remaining mode.
  int mode = 0;
  if (fog && lighting_.fog)
    mode = lighting_.fogMode == FogMode::Linear ? 1 : (lighting_.fogMode == FogMode::Exponential ? 2 : 3);
  glUniform1i(u_.fogMode, mode);
  glUniform3f(u_.fogColor, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b);
  glUniform3f(u_.fogParams, lighting_.fogDensity, lighting_.fogStart, lighting_.fogEnd);
  const Vector3 cp = lighting_.cameraPosition;
  glUniform3f(u_.camPos, cp.x, cp.y, cp.z);
  Bind(m.mainTexture.get());
  return true;
}

// Sets depth and blend state in full for both kinds, since the draw before may have left either
// one on or off.
void GraphicsDevice::ApplyBlend(const Material& m) {
  EnsureDepth(sceneSeparate_ ? scene_ : frame_);  // a mesh is drawn next
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (BlendedKind(m)) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage does not drop: source alpha 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A blended surface is still hidden by nearer solid ones, but writes no depth, so it does not
    // cut out blended surfaces drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void GraphicsDevice::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection,
                              const Material& m) {
  // Upload runs first because the vertex array and index count used below are read from the mesh
  // after it. Sky materials get no fog.
  if (!Upload(mesh) || !UseSurface(viewProjection * model, model, m, IsLitKind(m.shader), m.shader != ShaderKind::Sky))
    return;
  ApplyBlend(m);
  glBindVertexArray(mesh.gpuVao);
  glDrawElements(GL_TRIANGLES, mesh.gpuIndexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls;
  triangles += mesh.gpuIndexCount / 3;
}

// Draws all copies in one call. The matrix uniforms hold only the view-projection and an identity
// model, as each copy's own matrix arrives through vertex attributes.
void GraphicsDevice::DrawMeshInstanced(const Mesh& mesh, const std::vector<Matrix4x4>& models,
                                       const Matrix4x4& viewProjection, const Material& m) {
  if (models.empty() || !Upload(mesh) ||
      !UseSurface(viewProjection, Matrix4x4(1.0f), m, IsLitKind(m.shader), m.shader != ShaderKind::Sky))
    return;
  // Has to follow UseSurface, which sets this uniform back to 0.
  glUniform1f(u_.instanced, 1.0f);
  ApplyBlend(m);
  glBindVertexArray(mesh.gpuVao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Matrix4x4)), models.data(),
               GL_STREAM_DRAW);
  // A matrix attribute takes four slots of four floats, here 4 to 7. Column 2, for example, starts
  // at byte 32 of each 64-byte matrix.
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(4 + col);
    glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<void*>(sizeof(Vector4) * col));
    // Steps once per instance instead of once per vertex.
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
  // Widened before multiplying, so many copies of a large mesh do not overflow an int.
  triangles += static_cast<long long>(mesh.gpuIndexCount / 3) * static_cast<long long>(models.size());
}

void GraphicsDevice::DrawTriangles(const std::vector<Vertex>& vertices, const Matrix4x4& viewProjection,
                                   const Material& m, bool depthOffset) {
  if (vertices.size() < 3) return;
  UseSurface(viewProjection, Matrix4x4(1.0f), m, IsLitKind(m.shader), true);
  ApplyBlend(m);
  if (depthOffset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the triangles towards the viewer, so those lying flat on a surface win
    // the depth test against it.
    glPolygonOffset(-1.0f, -2.0f);
  }
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  // Only whole triangles are drawn: 8 vertices give 6.
  const GLsizei count = static_cast<GLsizei>(vertices.size() / 3 * 3);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glBindVertexArray(0);
  if (depthOffset) glDisable(GL_POLYGON_OFFSET_FILL);
  ++drawCalls;
  triangles += count / 3;
}

// Draws the quads in list order straight into the frame target. Neighbours that share texture and
// clip go out in one call; nothing is sorted, so textures A, B, A take three calls and overlaps
// stay right.
void GraphicsDevice::DrawOverlay(const DrawList2D& list) {
  if (list.quads.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.w, frame_.h);
  // One unit is one pixel, with the origin at the bottom left like the quads' rects.
  const Matrix4x4 ortho = glm::ortho(0.0f, static_cast<float>(frame_.w), 0.0f, static_cast<float>(frame_.h));
  glUseProgram(overlayProgram_);
  glUniformMatrix4fv(overlayMvp_, 1, GL_FALSE, glm::value_ptr(ortho));
  glUniform1i(overlayTex_, 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);

  std::vector<Vertex> batch;
  const Texture* batchTex = nullptr;
  bool batchMinified = false;
  Rect batchClip{};
  auto flush = [&] {
    if (batch.empty()) return;
    if (batchClip.width > 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(batchClip.x)), static_cast<GLint>(std::floor(batchClip.y)),
                std::max(0, static_cast<GLsizei>(std::ceil(batchClip.width))),
                std::max(0, static_cast<GLsizei>(std::ceil(batchClip.height))));
    } else {
      // The batch before may have switched the scissor test on, and its box would cut this one.
      glDisable(GL_SCISSOR_TEST);
    }
    Bind(batchTex, batchMinified);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    ++drawCalls;
    triangles += static_cast<long long>(batch.size() / 3);
    batch.clear();
  };
  for (const Quad2D& q : list.quads) {
    // Skipped before the batch comparison, so an invisible quad does not split a batch. Negative
    // sizes pass, which is why the mipmap test below takes absolute values.
    if (q.rect.width == 0 || q.rect.height == 0 || q.color.a <= 0) continue;
    if (q.clip.width > 0 && q.clip.height <= 0) continue;  // clipped away entirely
    if (q.texture != batchTex || !(q.clip == batchClip)) {
      flush();
      batchTex = q.texture;
      batchClip = q.clip;
      // One shrunken quad turns mipmaps on for its whole batch, so the flag starts over with each
      // new one. Half of a 256 texel wide picture on 100 pixels counts, as 128 is more than 100.
      batchMinified = false;
    }
    // More texels than pixels across either side: the picture is sampled from its mipmaps.
    if (q.texture && !batchMinified)
      batchMinified = std::abs(q.uv.width) * static_cast<float>(q.texture->width()) > std::abs(q.rect.width) ||
                      std::abs(q.uv.height) * static_cast<float>(q.texture->height()) > std::abs(q.rect.height);
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
    const Vertex a{{x0, y0, 0}, {0, 0, 1}, q.color, {u0, v0}}, b{{x1, y0, 0}, {0, 0, 1}, q.color, {u1, v0}},
        c{{x1, y1, 0}, {0, 0, 1}, q.color, {u1, v1}}, d{{x0, y1, 0}, {0, 0, 1}, q.color, {u0, v1}};
    // Two triangles that share the diagonal from a to c.
    batch.insert(batch.end(), {a, b, c, a, c, d});
  }
  // The loop flushes only when texture or clip changes, so the last batch is still waiting here.
  flush();
  glBindVertexArray(0);
  // A clip left on by the last batch would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace bf
