/*
 * Holds the GLSL sources as string constants and turns a vertex and fragment pair into a linked GL
 * program. Link compiles both stages through Compile, and a failure at either step frees what was
 * made so far and comes back as 0 with the driver's log in the error text. The vertex sources fix
 * their attribute locations themselves, so those numbers, the ones in SetVertexLayout and the
 * fields of Vertex have to change together. All calls need a current GL context.
 */
#include "platform/render/ShaderSources.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "platform/render/GraphicsDevice.h"

namespace bf::gles {
namespace {

// Returns 0 on failure, which GL never uses for a real shader, so Link can test the result
// directly. The caller owns a nonzero result.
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

}  // namespace

// In an instanced draw uMVP must leave out the model matrix, because aModel is applied first;
// otherwise uMVP already contains it. A mat4 attribute takes four locations, so aModel fills 4 to
// 7, which SetVertexLayout does not set up. The inverse transpose keeps normals perpendicular to
// the surface under uneven scaling.
const char* const kSurfaceVs = R"(#version 300 es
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

const char* const kSurfaceFs = R"(#version 300 es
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

// The UI: textured, vertex-coloured quads in screen pixels. The surface program draws them alike
// (unlit, no fog, white material, texture scale 1); this one is a far smaller compile for a
// software driver, and a splash or a menu without a stage needs no other.
const char* const kOverlayVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uMVP;
out vec4 vColor;
out vec2 vUV;
void main() {
  vColor = aColor;
  vUV = aUV;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// A white texel leaves just the vertex colour, and a white vertex colour leaves the picture as it
// is.
const char* const kOverlayFs = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUV) * vColor;
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole screen. With z equal to w it lies on the far plane, so a strict less-than depth
// test against a depth cleared to 1 would reject it.
const char* const kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Subtracting the unprojected near point from the far one gives the view ray without needing the
// camera position. uSunSize is the disc's angular radius in degrees: full brightness inside 0.6 of
// it, fading out at the edge. Stars come from a hash of the quantised direction, so they stay
// fixed in the sky; uStars at 1 lights about 0.6 % of the cells above the horizon.
const char* const kSkyFs = R"(#version 300 es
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
  // Deleting an attached shader only marks it; GL frees it together with the program, so the
  // caller has just the program to delete.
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

// The pointers are recorded against the vertex array and GL_ARRAY_BUFFER bound at the time of the
// call, so bind both first. Each field is read as plain floats, four of them for the colour.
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

}  // namespace bf::gles
