// Depth of shadow casters as the sun sees them.
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
void main() { gl_Position = _ViewProjection * (_ObjectToWorld * vec4(inPosition, 1.0)); }
#endif

#ifdef FRAGMENT
void main() {}
#endif
