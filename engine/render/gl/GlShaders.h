#pragma once

namespace engine::gl {

// GLSL 3.30 sources of the GL backend's programs.
//
// Lit/Unlit ("lit"): rigid bones, a waving hem, sun with a filtered shadow map, sky/ground ambient,
// rim light, procedural surface patterns with edge shading, distance fog.
// Shadow ("shadow"): the same vertex motion, depth only.
// Resolve ("fxaa"): the 3D picture into the shown target, through fast approximate anti-aliasing.
// Interface ("ui"): textured, coloured 2D triangles.
// The vertex motion (with the version line); the lit and shadow vertex sources follow it.
extern const char* const kMotion;
extern const char* const kLitVertex;
// Without a version line: the backend puts it and the variant's defines first.
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kResolveVertex;
extern const char* const kResolveFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl
