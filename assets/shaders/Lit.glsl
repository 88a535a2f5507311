// render: queue=geometry instancing=on batching=on
// Lit by the sun and the sky, with shadows. "_HSV_S" and "_HSV_V" shift the saturation and value of the
// colour (saturation -1 draws grey).
#include "lib/Common.glsl"
#include "lib/Lighting.glsl"
uniform vec4 _Color;
uniform float _HSV_S;
uniform float _HSV_V;
uniform sampler2D _MainTex;
#include "lib/Instancing.glsl"

#ifdef VERTEX
#include "lib/VertexInputs.glsl"
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = OBJECT_TO_WORLD * vec4(inPosition, 1.0);
    vWorld = world.xyz;
    vNormal = NORMAL_MATRIX * inNormal;
    PassInstanceColor();
    vUv = inUv;
    vColor = inColor;
    vShadow = _ShadowMatrix * world;
    gl_Position = _ViewProjection * world;
}
#endif

#ifdef FRAGMENT
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = MAIN_COLOR * vColor * texture(_MainTex, vUv);
    albedo.rgb = ShiftHsv(albedo.rgb, _HSV_S, _HSV_V);
    fragColor = vec4(Shade(albedo.rgb, vWorld, vNormal, vShadow), albedo.a);
}
#endif
