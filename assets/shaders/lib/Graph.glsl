// render: queue=overlay blend=alpha zwrite=off ztest=off cull=off
// The performance overlay's graphs: one bar per value of "GraphValues" (normalised, 0 at the bottom of the
// image, 1 at the top), the first "GraphValues_Length" of them across the image. Bars take the good,
// caution or critical colour by the two thresholds; a value of -1 leaves a gap; "Average" draws a line.
// The values come packed four to a vector, since GLES 3.0 guarantees only 224 fragment uniform vectors.
// GRAPH_VECTORS is set by the file that includes this one.
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
uniform vec4 _Color;
uniform vec4 GraphValues[GRAPH_VECTORS];
uniform int GraphValues_Length;
uniform float Average;
uniform float _GoodThreshold;
uniform float _CautionThreshold;
uniform vec4 _GoodColor;
uniform vec4 _CautionColor;
uniform vec4 _CriticalColor;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inUv;
out vec2 vUv;
void main() {
    vUv = inUv;
    gl_Position = _ViewProjection * (_ObjectToWorld * vec4(inPosition.xy, 0.0, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    int n = clamp(GraphValues_Length, 1, GRAPH_VECTORS * 4);
    int i = clamp(int(vUv.x * float(n)), 0, n - 1);
    float v = GraphValues[i / 4][i % 4];
    float lineWidth = fwidth(vUv.y) * 1.5;
    if (Average > 0.0 && abs(vUv.y - Average) < lineWidth) {
        fragColor = vec4(1.0, 1.0, 1.0, 0.8 * _Color.a);
        return;
    }
    if (v < 0.0 || vUv.y > v) {
        fragColor = vec4(0.0);
        return;
    }
    vec4 c = v >= _GoodThreshold ? _GoodColor : (v >= _CautionThreshold ? _CautionColor : _CriticalColor);
    fragColor = vec4(c.rgb, c.a * _Color.a);
}
#endif
