// render: queue=geometry
// The colour as it is, no light; "_HSV_S" and "_HSV_V" shift it as the lit shader does.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform float _HSV_S;
uniform float _HSV_V;
uniform sampler2D _MainTex;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inUv;
layout(location = 3) in vec4 inColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = inUv;
    vColor = inColor;
    gl_Position = _ViewProjection * (_ObjectToWorld * vec4(inPosition, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = _Color * vColor * texture(_MainTex, vUv);
    fragColor = vec4(ShiftHsv(c.rgb, _HSV_S, _HSV_V), c.a);
}
#endif
