// render: queue=background ztest=off zwrite=off cull=off
// The Skybox clear: a gradient from the zenith to the horizon, and the ground colour below it. Drawn as one
// screen-covering triangle.
uniform mat4 _InverseViewProjection;
uniform vec3 _CameraPosition;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyGround;

#ifdef VERTEX
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = _InverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - _CameraPosition);
    vec3 c = dir.y >= 0.0 ? mix(_SkyHorizon.rgb, _SkyTop.rgb, pow(dir.y, 0.55))
                          : mix(_SkyHorizon.rgb, _SkyGround.rgb, clamp(-dir.y * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
#endif
