// The vertex stage of the shaders that hand the texture coordinates and the vertex colour on to the fragment
// stage (vUv, vColor), and the fragment stage's side of them. Include lib/Common.glsl first. A shader that
// places its corners otherwise defines VERTEX_CLIP, the clip-space position, before including this file.
#ifndef VERTEX_CLIP
#define VERTEX_CLIP (_ViewProjection * (_ObjectToWorld * vec4(inPosition, 1.0)))
#endif

#ifdef VERTEX
#include "lib/VertexInputs.glsl"
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = inUv;
    vColor = inColor;
    gl_Position = VERTEX_CLIP;
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColor;
#endif
