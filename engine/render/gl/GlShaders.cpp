/*
 * Holds the GLSL text of four programs as string constants, which take effect once the backend has
 * assembled and compiled them. kLitVertex and kShadowVertex call Motion() without declaring it, so
 * kMotion must stand ahead of them in the same source, after a version line and a value for
 * MOTION. The shadow fragment, resolve and ui sources carry their own version line and compile as
 * they are. Depth drawn by the shadow program is what the lit fragments compare against in
 * uShadowMap, and the colour picture is what the resolve program reads as uFrame. Renaming a
 * uniform or varying here means changing every stage and caller that uses it.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// Shared by the lit and the shadow programs, so that a posed or waving model casts the shadow of
// the shape that is drawn. Compiled after "#define MOTION 0/1": still meshes (most of a level) skip
// the wave and the bone look-up, which a software rasteriser would otherwise run for every vertex.
const char* const kMotion = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aBone;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uBones[16];
uniform int uBoneCount;
uniform vec4 uWave;  // amplitude, mesh height where the hem starts, hem depth, time
// Mesh-space position and normal after the hem wave and the bone; world space through uModel.
void Motion(out vec3 local, out vec4 world, out vec3 normal) {
    vec3 p = aPosition;
#if MOTION
    if (uWave.x > 0.0) {
        float w = clamp((uWave.y - p.y) / uWave.z, 0.0, 1.0);
        float a = atan(p.z, p.x) * 7.0 + uWave.w * 4.5;
        p.xz *= 1.0 + w * w * uWave.x * sin(a);
        p.y += w * w * uWave.x * 0.6 * cos(a);
    }
    local = p;
    vec3 n = aNormal;
    if (uBoneCount > 0) {
        mat4 bone = uBones[clamp(int(aBone + 0.5), 0, uBoneCount - 1)];
        p = (bone * vec4(p, 1.0)).xyz;
        n = mat3(bone) * n;
    }
#else
    local = p;
    vec3 n = aNormal;
#endif
    world = uModel * vec4(p, 1.0);
    normal = uNormalMatrix * n;
}
)";

// uShadowMatrix and uNearShadowMatrix must map world space to 0..1 on all three axes, because
// ShadowLit tests xy against 0 and 1 and compares z as a depth. The normal is made unit length
// before the offset, so a bias of 0.05 moves the look-up 0.05 world units whatever scale
// uNormalMatrix carries. vNormal goes out unscaled, and the fragments normalise it again after
// interpolation. vLocal is taken before the bone, so Edge measures a box of side 1 centred on the
// mesh origin: at x 0.45 with object scale 2, the face is (0.5 - 0.45) * 2 = 0.1 away.
const char* const kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalBias;
uniform mat4 uNearShadowMatrix;
uniform float uNearShadowNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
out vec3 vShadow;
out vec3 vNearShadow;
void main() {
    vec4 world;
    vec3 normal;
    Motion(vLocal, world, normal);
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vColor = aColor;
    // Looking up the shadow a little off the surface keeps lit faces from shadowing themselves.
    // Both maps are orthographic: no division by w.
    vec3 unit = normalize(normal);
    vShadow = (uShadowMatrix * vec4(world.xyz + unit * uShadowNormalBias, 1.0)).xyz;
    vNearShadow = (uNearShadowMatrix * vec4(world.xyz + unit * uNearShadowNormalBias, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Compiled per material kind: the defines PATTERN (0..6), RIM, EDGE, CUTAWAY, OVERLAY, SHADOWS,
// NEAR_SHADOWS, ALPHA_TEST, FOG and TEXTURED (0/1) leave out what a draw does not use, since a software
// rasteriser runs every branch (and what the fragments do not read, the vertices do not work out). Without a
// base map the white texture's sample would change nothing and cost a filtered fetch.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLocal;
in vec3 vShadow;
#if NEAR_SHADOWS
in vec3 vNearShadow;
#endif
uniform sampler2D uBaseMap;
uniform sampler2DShadow uShadowMap;
uniform vec4 uBaseColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // of the texture that holds both maps
uniform vec2 uShadowAtlas;  // a map's width in it, and where the near map starts
uniform float uGroundHeight;
uniform int uOpaque;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec4 uRim;           // colour, strength
uniform vec4 uPatternColor;  // second colour; alpha: how much alternate cells take of it
uniform float uPatternScale; // metres per tile, plank, stripe or brick course
uniform vec4 uEdge;          // object scale, edge width in metres
uniform vec4 uFocus;         // what the camera keeps in view; w: 1 when there is one
uniform vec4 uOverlay;       // tint of the always-on-top pass; alpha: how much
out vec4 fragColor;

// A per-cell random in 0..1 from arithmetic only (sine is slow on a software rasteriser).
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

#if PATTERN != 0
// 1 tiles, 2 planks, 3 lawn, 4 painted wall, 5 bricks, 6 slabs; in world metres.
vec3 Pattern(vec3 albedo, vec3 n) {
    vec3 alt = uPatternColor.rgb;
    float s = uPatternScale;
    vec2 q = abs(n.y) > 0.5 ? vWorld.xz : vec2(abs(n.x) > 0.5 ? vWorld.z : vWorld.x, vWorld.y);
#if PATTERN == 1 || PATTERN == 6
    vec2 cell = floor(q / s);
    vec2 f = fract(q / s);
    float checker = mod(cell.x + cell.y, 2.0);
    vec3 c = mix(albedo, alt, checker * uPatternColor.a) * (0.95 + 0.1 * Hash(cell));
    vec2 e = min(f, 1.0 - f) * s;
#if PATTERN == 1
    return mix(c * 0.7, c, smoothstep(0.012, 0.03, min(e.x, e.y)));
#else
    return mix(c * 0.82, c, smoothstep(0.012, 0.02, min(e.x, e.y)));
#endif
#elif PATTERN == 2
    float row = floor(q.y / s);
    float fy = fract(q.y / s);
    float len = 4.0 * s;
    float x = q.x + Hash(vec2(row, 1.7)) * len;
    float fx = fract(x / len);
    vec3 c = mix(albedo, alt, Hash(vec2(row, floor(x / len))) * uPatternColor.a);
    float seam = min(min(fy, 1.0 - fy) * s, min(fx, 1.0 - fx) * len);
    return mix(c * 0.7, c, smoothstep(0.006, 0.018, seam));
#elif PATTERN == 3
    // Mown stripes with soft edges, and broad patches (triangle waves: no blocky noise up close).
    float stripe = smoothstep(0.4, 0.6, abs(fract(q.x / (2.0 * s)) - 0.5) * 2.0);
    vec3 c = mix(albedo, alt, stripe * uPatternColor.a);
    float patch = abs(fract(q.x * 0.13 + abs(fract(q.y * 0.09) - 0.5) * 1.7) - 0.5);
    return c * (0.93 + 0.14 * patch);
#elif PATTERN == 4
    float y = vWorld.y - uGroundHeight;
    vec3 c = y < 0.24 ? alt : albedo;
    c = mix(c, c * 0.6, 1.0 - smoothstep(0.008, 0.022, abs(y - 0.24)));
    return n.y > 0.5 ? mix(albedo, vec3(1.0), 0.4) : c;
#elif PATTERN == 5
    float h = 0.25 * s, w = 0.5 * s;
    float row = floor(q.y / h);
    float x = q.x / w + 0.5 * mod(row, 2.0);
    vec2 f = vec2(fract(x), fract(q.y / h));
    vec3 c = albedo * (0.88 + 0.18 * Hash(vec2(floor(x), row)));
    vec2 e = min(f, 1.0 - f) * vec2(w, h);
    c = mix(alt, c, smoothstep(0.008, 0.02, min(e.x, e.y)));
    return n.y > 0.5 ? mix(albedo, vec3(1.0), 0.3) : c;
#else
    return albedo;
#endif
}
#endif

#if EDGE
// Darker edges and a lighter rim on the top of boxes: reads as a bevel at phone size.
vec3 Edge(vec3 c, vec3 n) {
    vec3 d = (0.5 - abs(vLocal)) * uEdge.xyz;
    float mid = d.x + d.y + d.z - min(d.x, min(d.y, d.z)) - max(d.x, max(d.y, d.z));
    float edge = 1.0 - smoothstep(0.0, uEdge.w, mid);
    return n.y > 0.5 ? mix(c, min(c * 1.25 + 0.06, vec3(1.0)), edge) : c * (1.0 - 0.3 * edge);
}
#endif

#if SHADOWS
float ShadowLit() {
#if NEAR_SHADOWS
    // The near map (the texture's right half) where it covers the point with room for the filter,
    // else the map of the whole view (the left part).
    vec2 room = vec2(4.0 * uShadowTexel.y);
    vec2 inNear = step(room, vNearShadow.xy) * step(vNearShadow.xy, 1.0 - room);
    float near = inNear.x * inNear.y;
    vec3 p = mix(vShadow, vNearShadow, near);
    vec2 at = vec2(p.x * uShadowAtlas.x + near * uShadowAtlas.y, p.y);
#else
    vec3 p = vShadow;
    vec2 at = vec2(p.x * uShadowAtlas.x, p.y);
#endif
    // Two bilinear compares, offset across each other: eight texels, soft edges. Outside the map: lit.
    vec2 t = uShadowTexel;
    float s = texture(uShadowMap, vec3(at + vec2(-0.75, -0.25) * t, p.z));
    s += texture(uShadowMap, vec3(at + vec2(0.75, 0.25) * t, p.z));
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    return mix(1.0, s * 0.5, inside.x * inside.y);
}
#endif

#if CUTAWAY
// A wall between the camera and what it follows opens a dithered hole around the line of sight, so
// the player is never lost behind the scenery nearest to the camera.
void Cutaway() {
    vec3 toFocus = uFocus.xyz + vec3(0.0, 0.9, 0.0) - uCameraPosition;
    float len = length(toFocus);
    vec3 dir = toFocus / max(len, 0.001);
    vec3 rel = vWorld - uCameraPosition;
    float along = dot(rel, dir);
    float off = length(rel - dir * along);
    float radius = 1.2 * clamp(along / max(len, 0.001), 0.0, 1.0) + 0.3;
    vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    float threshold = (cell.x * 2.0 + cell.y) * 0.25;
    float opacity = off > radius + 0.4 ? 1.0 : (off > radius ? 0.5 : 0.25);
    // Only with the camera behind what it follows: a first-person camera sits on it, and a hole there
    // would only dither away whatever is just in front of the eyes.
    if (uFocus.w > 0.5 && len > 1.5 && along > 0.0 && along < len - 0.7 && threshold >= opacity) discard;
}
#endif

void main() {
#if CUTAWAY
    Cutaway();
#endif
#if TEXTURED
    vec4 albedo = texture(uBaseMap, vUv) * uBaseColor * vColor;
#else
    vec4 albedo = uBaseColor * vColor;
#endif
#if ALPHA_TEST
    if (albedo.a < uCutoff) discard;
#endif
    vec3 rgb = albedo.rgb;
#if LIT
    vec3 n = normalize(vNormal);
#if PATTERN != 0
    rgb = Pattern(rgb, n);
#endif
#if EDGE
    rgb = Edge(rgb, n);
#endif
    // Contact shade: the feet of walls and props darken towards the ground.
    rgb *= 1.0 - (1.0 - abs(n.y)) * 0.28 * (1.0 - clamp((vWorld.y - uGroundHeight) * 1.7, 0.0, 1.0));
    float ndl = dot(n, -uLightDirection);
#if RIM
    // Characters take a wrapped, softer light.
    float diffuse = clamp((ndl + 0.45) / 1.45, 0.0, 1.0);
#else
    float diffuse = max(ndl, 0.0);
#endif
#if SHADOWS
    diffuse *= mix(1.0 - uShadowStrength, 1.0, ShadowLit());
#endif
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    rgb *= ambient + uLightColor * diffuse;
#if RIM
    vec3 v = normalize(uCameraPosition - vWorld);
    float f = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rgb += uRim.rgb * (f * f * f) * uRim.a;
    vec3 h = normalize(v - uLightDirection);
    float spec = max(dot(n, h), 0.0);
    spec *= spec; spec *= spec; spec *= spec; spec *= spec; spec *= spec;
    rgb += uLightColor * spec * 0.22 * diffuse;
#endif
#if OVERLAY
    // Seen through walls: tinted, with a bright edge, so it reads as a glimpse rather than a body.
    float glow = 1.0 - clamp(abs(dot(n, normalize(uCameraPosition - vWorld))), 0.0, 1.0);
    rgb = mix(rgb, uOverlay.rgb, uOverlay.a) + uOverlay.rgb * (glow * glow * 1.5 * uOverlay.a);
#endif
#endif
#if FOG
    rgb = mix(rgb, uFogColor, smoothstep(uFog.x, uFog.y, distance(vWorld, uCameraPosition)));
#endif
    float alpha = uOpaque != 0 ? 1.0 : albedo.a;
    if (uPremultiply != 0) rgb *= alpha;
    fragColor = vec4(rgb, alpha);
}
)";

// Uniforms belong to a program, so uModel, uBones, uBoneCount and uWave must be set here too, with
// the values of the lit draw, or the shadow leaves its model. uLightViewProjection gives clip
// space, -1..1, while the lit program's shadow matrix must give 0..1 for the same light view, so
// clip x 0 pairs with 0.5 there. The wave grows with the square of the depth below the hem start:
// amplitude 0.1, start 0.4, depth 0.4 and a vertex at y 0.2 give w 0.5, hence at most 0.25 * 0.1 =
// 2.5% sideways. A waving draw needs a depth above zero, since it is a divisor.
const char* const kShadowVertex = R"(
uniform mat4 uLightViewProjection;
void main() {
    vec3 local;
    vec4 world;
    vec3 normal;
    Motion(local, world, normal);
    gl_Position = uLightViewProjection * world;
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole target, no vertex buffer.
const char* const kResolveVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fast approximate anti-aliasing: where the four diagonal neighbours disagree in brightness, two
// samples along the edge replace the pixel. Seven fetches, no branches (a software rasteriser runs
// both sides of a branch anyway). The pixel and its neighbours lie on texel centres, so they are read
// whole (texelFetch skips the filtering a sample would do for the same value).
const char* const kResolveFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    const vec3 toLuma = vec3(0.299, 0.587, 0.114);
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec4 centre = texelFetch(uFrame, at, 0);
    float nw = dot(texelFetch(uFrame, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb, toLuma);
    float ne = dot(texelFetch(uFrame, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb, toLuma);
    float sw = dot(texelFetch(uFrame, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb, toLuma);
    float se = dot(texelFetch(uFrame, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb, toLuma);
    float m = dot(centre.rgb, toLuma);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 blend = 0.5 * (texture(uFrame, vUv - dir * (1.0 / 6.0)).rgb + texture(uFrame, vUv + dir * (1.0 / 6.0)).rgb);
    // Flat areas keep their pixel exactly.
    float edge = step(max(0.05, hi * 0.12), hi - lo);
    fragColor = vec4(mix(centre.rgb, blend, edge), centre.a);
}
)";

// Positions are in the units of uTargetSize with the origin at the lower left and y upwards: on a
// 540 by 960 target, (270, 240) becomes (0.0, -0.5) in clip space. The size must be above zero and
// has to follow a resize, or the interface stretches. Depth is the same for every vertex, so
// overlap has to come from the order of drawing rather than from the depth buffer. Locations 1 and
// 2 mean uv and colour here but normal and uv in kMotion, so the two kinds of vertex data cannot
// share one attribute layout.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is read for every fragment, so a plain coloured shape needs a white texel bound: (1,
// 1, 1, 1) leaves the vertex colour unchanged. Alpha multiplies like the other channels, so 0.5 in
// the texture and 0.8 in the vertex give 0.4. Unlike the lit fragments there is no premultiply
// switch, and the colour leaves without being scaled by alpha; the blend function must therefore
// suit the way textures and vertex colours are stored. Nothing is discarded either, so fully
// transparent texels still reach the blend stage and depend on it to leave the target as it was.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::gl
