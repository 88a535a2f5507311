// render: queue=transparent blend=alpha zwrite=off cull=off
// Camera-facing particles. Each corner's position is the particle's centre; its normal holds the corner's
// offset in the view plane (x right, y up, in scene units). A soft round spot unless "_Square" is 1.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform float _Square;
uniform sampler2D _MainTex;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inUv;
layout(location = 3) in vec4 inColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 world = inPosition + _CameraRight * inNormal.x + _CameraUp * inNormal.y;
    vUv = inUv;
    vColor = inColor;
    gl_Position = _ViewProjection * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float spot = _Square > 0.5 ? 1.0 : 1.0 - smoothstep(0.55, 1.0, d);
    vec4 c = _Color * vColor * texture(_MainTex, vUv);
    fragColor = vec4(c.rgb, c.a * spot);
}
#endif
