// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace fd::gl::shaders {

extern const char* const kLitVertex;
// Needs the same SHADOWS and TEXTURED defines as kLitVertex, or the inputs won't match.
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kColoredVertex;
extern const char* const kColoredFragment;
// Reads no attributes: draw three vertices with an empty vertex array bound.
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace fd::gl::shaders
