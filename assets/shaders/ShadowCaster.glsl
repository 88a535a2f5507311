// render: instancing=on
// Depth of shadow casters as the sun sees them.
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
#ifdef INSTANCING
layout(location = 4) in mat4 inInstanceToWorld;
#define OBJECT_TO_WORLD inInstanceToWorld
#else
#define OBJECT_TO_WORLD _ObjectToWorld
#endif
void main() { gl_Position = _ViewProjection * (OBJECT_TO_WORLD * vec4(inPosition, 1.0)); }
#endif

#ifdef FRAGMENT
void main() {}
#endif
