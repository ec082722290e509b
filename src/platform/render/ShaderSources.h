// The GLSL ES 3.00 programs the graphics device draws with (the lit, unlit and blended surfaces in
// one program, the UI overlay, and the sky), and the vertex layout their attributes read.
#pragma once

#include <string>

namespace bf::gles {

extern const char* const kSurfaceVs;
extern const char* const kSurfaceFs;
extern const char* const kOverlayVs;
extern const char* const kOverlayFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;

// A linked program from vertex and fragment sources; 0 with *error set when either fails.
unsigned Link(const char* vs, const char* fs, std::string* error);
// Attribute locations 0..3 (position, normal, colour, uv) of the bound vertex buffer of Vertex.
void SetVertexLayout();

}  // namespace bf::gles
