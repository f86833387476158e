#pragma once
// Shader bodies in the GLSL subset shared by "#version 330 core" and "#version 300 es"; the
// backend adds the version line (and precision on ES).

namespace engine::shaders {

inline constexpr const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kSurfaceFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

float FogFactor(float d) {
  if (uFog.x < 0.5) return 1.0;
  if (uFog.x < 1.5) return clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  if (uFog.x < 2.5) return exp(-uFog.y * d);
  float k = uFog.y * d;
  return exp(-k * k);
}

void main() {
  vec4 c = uColor * texture(uTex, vUv);
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    vec3 light = amb + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= uPointCount) break;
      vec3 d = uPointPos[i].xyz - vWorld;
      float dist = length(d);
      float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
      light += uPointColor[i] * (att * att) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    c.rgb *= light;
  }
  c.rgb = mix(uFogColor, c.rgb, FogFactor(distance(vWorld, uCamPos)));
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
  float d = distance(vWorld, uCamPos);
  float f = 1.0;
  if (uFog.x > 0.5 && uFog.x < 1.5) f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  else if (uFog.x > 1.5 && uFog.x < 2.5) f = exp(-uFog.y * d);
  else if (uFog.x > 2.5) f = exp(-(uFog.y * d) * (uFog.y * d));
  c.rgb = mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

// UI quads in pixels. aMode: 0 solid colour, 1 colour x RGBA texture, 2 colour x texture alpha.
inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (vMode < 0.5) fragColor = vColor;
  else if (vMode < 1.5) fragColor = vColor * t;
  else fragColor = vec4(vColor.rgb, vColor.a * t.a);
}
)";

}  // namespace engine::shaders
