// render: queue=transparent blend=alpha zwrite=off cull=off
// Camera-facing particles. Each corner's position is the particle's centre; its normal holds the corner's
// offset in the view plane (x right, y up, in scene units). A soft round spot unless "_Square" is 1.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform float _Square;
uniform sampler2D _MainTex;
#define VERTEX_CLIP (_ViewProjection * vec4(inPosition + _CameraRight * inNormal.x + _CameraUp * inNormal.y, 1.0))
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float spot = _Square > 0.5 ? 1.0 : 1.0 - smoothstep(0.55, 1.0, d);
    vec4 c = _Color * vColor * texture(_MainTex, vUv);
    fragColor = vec4(c.rgb, c.a * spot);
}
#endif
