/*
 * Holds pairs of GLSL texts: a vertex stage that places points and a fragment stage that colours
 * them. Each in of a fragment text needs an out of the same name and type in its vertex text, and
 * both must be built with the same SHADOW_TAPS, as vShadowPosition exists only above 0. The shadow
 * pair fills the depth map that the surface pair compares against, so it has to run first. The sky
 * pair needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
 * a triangle that covers the whole screen at the far depth.
 */
#pragma once
// The renderer's shaders, in the common subset of GLSL 330 core and GLSL ES 300
// (GlProgram adds the version line and precisions).

namespace stuntline::shaders {

/// Lit and unlit surfaces: one sun, hemisphere ambient, shadow map, fog. Built
/// in variants, as a software rasteriser runs both sides of every branch:
/// UNLIT (0/1), SHADOW_TAPS (0 none, 1 or 4 lookups), FOG (0/1), defined in front.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform float uShadowTexel;
// The sun's box is orthographic: its w is 1, and the depth comes biased.
out vec3 vShadowPosition;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Mesh coordinates put v = 0 at the bottom of the picture; images are stored top row first.
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
#if SHADOW_TAPS > 0
  vShadowPosition = (uShadowMatrix * world).xyz;
  // Slope-scaled bias keeps faces that graze the light from shadowing themselves
  // (both sides alike, so it does not care which one the pixel shows).
  vShadowPosition.z -= uShadowTexel * (1.0 + 2.0 * (1.0 - abs(dot(normalize(vNormal), uLightDirection))));
#endif
  gl_Position = uViewProjection * world;
}
)";

// Sunlight averages four lookups half a texel off centre. With three of them lit and a strength of
// 0.8, lit is 0.75 and the result 1 - 0.8 * 0.25 = 0.8; points outside the map count as sunlit.
// Shadow dims only the diffuse and highlight terms, so ambient light remains. Normals are flipped
// on back faces to light both sides. Fog from 60 to 300 is half strength at distance 180, and the
// 0.001 floor avoids dividing by zero when start and end are equal. Fog also covers unlit surfaces
// but leaves alpha alone.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uMainTexture;
uniform vec4 uColor;
uniform float uSpecular;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;

#if SHADOW_TAPS > 0
in vec3 vShadowPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;

float Sunlight() {
  vec3 p = vShadowPosition;
#if SHADOW_TAPS >= 4
  float h = 0.5 * uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.x - h, p.y - h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y - h, p.z)) +
              texture(uShadowMap, vec3(p.x - h, p.y + h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y + h, p.z));
  lit *= 0.25;
#else
  // One lookup is already a 2x2 filtered comparison.
  float lit = texture(uShadowMap, p);
#endif
  bool outside = p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0;
  return outside ? 1.0 : mix(1.0, lit, uShadowStrength);
}
#endif

void main() {
  vec4 base = texture(uMainTexture, vUv) * uColor;
  vec3 color = base.rgb;
#if !UNLIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
#if SHADOW_TAPS > 0
  float sun = Sunlight();
#else
  float sun = 1.0;
#endif
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  float highlight = uSpecular * pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0);
  color = base.rgb * (ambient + uLightColor * diffuse * sun) + uLightColor * highlight * sun;
#endif
#if FOG
  float d = length(uCameraPosition - vWorldPosition);
  color = mix(color, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
#endif
  fragColor = vec4(color, base.a);
}
)";

/// Depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// The constant colour carries no information: the depth that the rasteriser writes for each
// fragment is the result of this pass.
inline constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

/// The sky gradient on one triangle covering the screen, behind everything;
/// SKY_DETAIL 0 bends the gradient with a cheaper curve.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel's points on the near and far planes back into world space; after the division by
// w, their difference is the view ray. Its y runs from -1 straight down to 1 straight up. Both
// halves start from uHorizon at 0, so they meet without a seam, and the sign change below it keeps
// pow and sqrt off negative input, where GLSL leaves them undefined. At t = 0.25 the detailed
// curve gives about 0.44 and the square root 0.5.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = dir.y;
#if SKY_DETAIL
  vec3 color = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uBottom, pow(-t, 0.4));
#else
  vec3 color = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uBottom, sqrt(-t));
#endif
  fragColor = vec4(color, 1.0);
}
)";

/// Coloured lines in the world (debug lines).
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour is interpolated between vertices, so a line whose ends differ in colour fades from
// one to the other.
inline constexpr const char* kFlatFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Textured, tinted quads: particle sprites in the world and, through an
/// orthographic matrix, the UI's rectangles in pixels from the top-left.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The tint multiplies alpha as well as colour: white at full alpha leaves the texture as it is,
// and a tint alpha of 0.5 halves its opacity. Neither light nor fog is applied here.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace stuntline::shaders
