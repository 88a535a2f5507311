// Each object's placement and main colour, for shaders that can be drawn instanced ("instancing=on" in
// their render line). Compiled with INSTANCING, they come from per-instance attributes (locations 4 to 11,
// after the mesh's); otherwise from the object's uniforms. Include it after lib/Common.glsl and the
// shader's `uniform vec4 _Color;`; the vertex stage calls PassInstanceColor() for MAIN_COLOR to reach the
// fragment stage.
#ifdef INSTANCING
#ifdef VERTEX
layout(location = 4) in mat4 inInstanceToWorld;
layout(location = 8) in mat3 inInstanceNormalMatrix;
layout(location = 11) in vec4 inInstanceColor;
flat out vec4 vInstanceColor;
void PassInstanceColor() { vInstanceColor = inInstanceColor; }
#define OBJECT_TO_WORLD inInstanceToWorld
#define NORMAL_MATRIX inInstanceNormalMatrix
#else
flat in vec4 vInstanceColor;
#define MAIN_COLOR vInstanceColor
#endif
#else
void PassInstanceColor() {}
#define OBJECT_TO_WORLD _ObjectToWorld
#define NORMAL_MATRIX _NormalMatrix
#define MAIN_COLOR _Color
#endif
