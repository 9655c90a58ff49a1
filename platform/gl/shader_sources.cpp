#include "platform/gl/shader_sources.hpp"

namespace fd::gl::shaders {

// Lighting runs per vertex: the mesh is flat shaded, so every vertex of a
// face carries the same normal and the face gets one colour. Both stages
// are built in variants (UNLIT, SHADOWS, TEXTURED defined or not) so the
// software renderer never runs code a draw does not need. Without shadows
// or a texture the vertex carries the finished colour and a pixel only
// adds the fog. Fog goes by depth along the view, which is linear across
// a triangle, so the per-vertex value is exact even on the two huge
// triangles of a ground plane.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightMatrix;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uFogOn;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec2 uFogRange;
out vec3 vLight;
out float vFog;
#ifdef SHADOWS
out vec3 vSunLight;
out vec4 vShadow;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    float depth = dot(w.xyz - uCamPos, uCamForward);
    vFog = uFogOn == 1 ? (depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001) : 0.0;
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef UNLIT
    vLight = vec3(1.0);
#else
    vec3 n = normalize(uNormalMat * aNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - w.xyz;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    vec3 sun = uSunColor * max(dot(n, uSunDir), 0.0);
#ifdef SHADOWS
    vSunLight = sun;
    vShadow = uLightMatrix * vec4(w.xyz + n * 0.04, 1.0);
#else
    light += sun;
#endif
    vLight = light;
#endif
#if !defined(TEXTURED) && !defined(SHADOWS)
    vLight *= uColor.rgb;
#endif
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vLight;
in float vFog;
#ifdef SHADOWS
in vec3 vSunLight;
in vec4 vShadow;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 outColor;
#ifdef SHADOWS
float sunShadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // One bilinear compare: the hardware blends the four nearest texels'
    // results (2x2 PCF), soft at the edges for the price of one lookup.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0008));
}
#endif
void main() {
    float alpha = uColor.a;
#if !defined(TEXTURED) && !defined(SHADOWS)
    vec3 c = vLight;  // already times the colour
#else
    vec4 albedo = uColor;
#ifdef TEXTURED
    albedo *= texture(uTex, vUv);
#endif
    vec3 light = vLight;
#ifdef SHADOWS
    light += vSunLight * sunShadow();
#endif
    vec3 c = albedo.rgb * light;
    alpha = albedo.a;
#endif
    outColor = vec4(mix(c, uFogColor, clamp(vFog, 0.0, 1.0)), alpha);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen at the far plane, drawn after the
// meshes so only uncovered pixels run it. The view direction is linear
// across the screen before normalising, so the vertices carry it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat3 uSkyBasis;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vDir = uSkyBasis * vec3(p, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, sqrt(d.y)) : mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
    float sun = max(dot(d, uSunDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    c += uSunColor * (s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * 1.5 + s8 * s4 * 0.18);
    outColor = vec4(c, 1.0);
}
)";

// Particles and skid marks: world-space quads with a colour each vertex;
// the uv makes particles round.
const char* const kColoredVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kColoredFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 outColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    outColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

// Full-screen passes: 0 draws a texture at an alpha (motion blur), 1 a
// vignette (tunnel vision).
const char* const kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
uniform int uMode;
uniform sampler2D uTex;
uniform float uAmount;
uniform vec3 uColor;
uniform float uAspect;
out vec4 outColor;
void main() {
    if (uMode == 0) {
        outColor = vec4(texture(uTex, vUv).rgb, uAmount);
    } else {
        vec2 q = (vUv - 0.5) * vec2(uAspect, 1.0);
        float r = length(q) / (0.5 * length(vec2(uAspect, 1.0)));
        outColor = vec4(uColor, uAmount * smoothstep(0.45, 1.0, r));
    }
}
)";

// The UI in window pixels, y down from the top left. Mode 0 is a solid
// colour, 1 the font atlas's coverage (red channel) as alpha, 2 a sprite;
// solid batches use the SOLID variant.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
#ifdef SOLID
    outColor = vColor;
#else
    // Without branches: the software renderer would run every branch.
    vec4 t = texture(uTex, vUv);
    float sprite = vMode > 1 ? 1.0 : 0.0;
    outColor = vColor * vec4(mix(vec3(1.0), t.rgb, sprite), mix(t.r, t.a, sprite));
#endif
}
)";

}  // namespace fd::gl::shaders
