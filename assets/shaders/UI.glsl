// render: queue=overlay blend=alpha zwrite=off ztest=off cull=off
// Interface quads in screen pixels: the vertex colour times "_Color" times the texture ("_MainTex"; an alpha
// texture reads as white with its alpha, which is how text is drawn).
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform sampler2D _MainTex;
// Flat on the screen: the quads' z is dropped.
#define VERTEX_CLIP (_ViewProjection * (_ObjectToWorld * vec4(inPosition.xy, 0.0, 1.0)))
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;
void main() { fragColor = _Color * vColor * texture(_MainTex, vUv); }
#endif
