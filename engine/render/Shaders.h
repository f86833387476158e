#pragma once
// Shader bodies in the GLSL subset shared by "#version 330 core" and "#version 300 es"; the
// backend adds the version line (and precision on ES).

namespace engine::shaders {

// Surfaces, drawn instanced (every object of one mesh and material in one call: its model and
// normal matrices and colour per instance), built per variant with these defines, so a pixel
// runs only what its material and the scene need:
//   TEXTURED  1: colour x main texture; 0: the colour alone, nothing sampled
//   LIGHTING  0: unlit; 1: ambient and sun, per vertex (every mesh is flat-shaded, so this is
//             exact); 2: that, plus up to four point lights per pixel
//   FOG       0: none; 1: linear; 2: exponential; 3: exponential squared (per pixel)
inline constexpr const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec4 vColor;
#if TEXTURED
uniform vec4 uUvST;
out vec2 vUv;
#endif
#if LIGHTING
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
#endif
#if LIGHTING == 2
out vec3 vNormal;
out vec3 vWorld;
out vec3 vPlain;
#endif
#if FOG
out vec3 vEye;
#endif
void main() {
  vec4 w = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vColor = iColor;
#if LIGHTING
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
  vColor.rgb *= amb + uSunColor * max(dot(n, -uSunDir), 0.0);
#endif
#if LIGHTING == 2
  vNormal = n;
  vWorld = w.xyz;
  vPlain = iColor.rgb;
#endif
#if TEXTURED
  vUv = aUv * uUvST.xy + uUvST.zw;
#endif
#if FOG
  vEye = w.xyz - uCamPos;
#endif
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kSurfaceFs = R"(
in vec4 vColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if LIGHTING == 2
in vec3 vNormal;
in vec3 vWorld;
in vec3 vPlain;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
#endif
#if FOG
in vec3 vEye;
uniform vec4 uFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;

void main() {
  vec4 c = vColor;
#if LIGHTING == 2
  vec3 n = normalize(vNormal);
  vec3 points = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    points += uPointColor[i] * (att * att) * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  c.rgb += vPlain * points;
#endif
#if TEXTURED
  c *= texture(uTex, vUv);
#endif
#if FOG
  float d = length(vEye);
#if FOG == 1
  float f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
#elif FOG == 2
  float f = exp(-uFog.y * d);
#else
  float k = uFog.y * d;
  float f = exp(-k * k);
#endif
  c.rgb = mix(uFogColor, c.rgb, f);
#endif
  fragColor = c;
}
)";

// The sky: a dome of directions around the eye, coloured per vertex (a smooth gradient costs
// almost nothing per pixel), drawn at the far plane.
inline constexpr const char* kSkyVs = R"(
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uCloud;
uniform float uExponent;
uniform float uRotation;
uniform vec4 uTint;
out vec3 vColor;
void main() {
  float h = aDir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent))
                    : mix(uHorizon, uBottom, pow(-h, max(uExponent * 0.5, 0.05)));
  // Cloud banks above the horizon: they show the sky turning.
  float az = atan(aDir.x, aDir.z) + radians(uRotation);
  float band = sin(az * 3.0 + sin(az * 5.0) * 0.8) * 0.5 + 0.5;
  band *= sin(az * 7.0 + 1.3) * 0.25 + 0.75;
  float lift = smoothstep(0.02, 0.12, h) * (1.0 - smoothstep(0.25, 0.5, h));
  c = mix(c, uCloud.rgb, uCloud.a * lift * smoothstep(0.45, 0.85, band));
  vColor = c * uTint.rgb;
  gl_Position = (uViewProj * vec4(aDir, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFs = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Lines and particles: world-space vertices with colour, no lighting.
inline constexpr const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// FOG as for surfaces.
inline constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
#if FOG
  float d = distance(vWorld, uCamPos);
#if FOG == 1
  float f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
#elif FOG == 2
  float f = exp(-uFog.y * d);
#else
  float f = exp(-(uFog.y * d) * (uFog.y * d));
#endif
  c.rgb = mix(uFogColor, c.rgb, f);
#endif
  fragColor = c;
}
)";

// UI quads in pixels, one program per MODE: 0 solid colour (nothing sampled), 1 colour x RGBA
// texture, 2 colour x texture alpha (glyphs), 3 any of these by the vertex's aMode (a run of
// quads that mixes them).
inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
#if MODE == 3
out float vMode;
#endif
void main() {
  vUv = aUv;
  vColor = aColor;
#if MODE == 3
  vMode = aMode;
#endif
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
#if MODE == 3
in float vMode;
#endif
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if MODE == 0
  fragColor = vColor;
#elif MODE == 1
  fragColor = vColor * texture(uTex, vUv);
#elif MODE == 2
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a);
#else
  vec4 t = texture(uTex, vUv);
  if (vMode < 0.5) fragColor = vColor;
  else if (vMode < 1.5) fragColor = vColor * t;
  else fragColor = vec4(vColor.rgb, vColor.a * t.a);
#endif
}
)";

}  // namespace engine::shaders
