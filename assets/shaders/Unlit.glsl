// render: queue=geometry
// The colour as it is, no light; "_HSV_S" and "_HSV_V" shift it as the lit shader does.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform float _HSV_S;
uniform float _HSV_V;
uniform sampler2D _MainTex;
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = _Color * vColor * texture(_MainTex, vUv);
    fragColor = vec4(ShiftHsv(c.rgb, _HSV_S, _HSV_V), c.a);
}
#endif
