// render: queue=overlay blend=alpha zwrite=off ztest=off cull=off
// Interface quads in screen pixels: the vertex colour times "_Color" times the texture ("_MainTex"; an alpha
// texture reads as white with its alpha, which is how text is drawn).
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
uniform vec4 _Color;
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
    gl_Position = _ViewProjection * (_ObjectToWorld * vec4(inPosition.xy, 0.0, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = _Color * vColor * texture(_MainTex, vUv); }
#endif
