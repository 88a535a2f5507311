// render: queue=overlay blend=alpha zwrite=off ztest=off cull=off
// The performance overlay's graphs, drawn across the image (texture coordinates 0 to 1): one column per value
// of "GraphValues", the first "GraphValues_Length" of them. Values are normalised: 0 at the bottom of the
// image, 1 at the top; a value of -1 leaves its column empty (the audio graph's gaps). A column takes the good
// colour at or above "_GoodThreshold", the caution colour at or above "_CautionThreshold", the critical colour
// below, as the FPS read-outs are coloured. "Average" above 0 draws a white line at that height.
//
// GRAPH_FULL (the full variant) also lightens the curve's top edge, joined from column to column, and marks the
// two thresholds above the curve with dim lines in their colours; the light variant fills plain columns.
//
// The values come packed four to a vector: GLES 3.0 guarantees only 224 fragment uniform vectors.
// GRAPH_VECTORS is set by the file that includes this one.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform vec4 GraphValues[GRAPH_VECTORS];
uniform int GraphValues_Length;
uniform float Average;
uniform float _GoodThreshold;
uniform float _CautionThreshold;
uniform vec4 _GoodColor;
uniform vec4 _CautionColor;
uniform vec4 _CriticalColor;
// Flat on the screen: the quads' z is dropped; the vertex colour's alpha fades the graph.
#define VERTEX_CLIP (_ViewProjection * (_ObjectToWorld * vec4(inPosition.xy, 0.0, 1.0)))
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;

float ValueAt(int i) { return GraphValues[i / 4][i % 4]; }

vec4 BandColor(float v) {
    return v >= _GoodThreshold ? _GoodColor : (v >= _CautionThreshold ? _CautionColor : _CriticalColor);
}

void main() {
    float alpha = _Color.a * vColor.a;
    int n = clamp(GraphValues_Length, 1, GRAPH_VECTORS * 4);
    int i = clamp(int(vUv.x * float(n)), 0, n - 1);
    float v = ValueAt(i);
    // About one and a half pixels, whatever the image's size.
    float line = fwidth(vUv.y) * 1.5;
    if (Average > 0.0 && abs(vUv.y - Average) < line) {
        fragColor = vec4(1.0, 1.0, 1.0, 0.8 * alpha);
        return;
    }
    vec4 c = BandColor(v);
#ifdef GRAPH_FULL
    // The line joins neighbouring values: a column's top reaches down to its lower neighbour's top.
    float previous = i > 0 ? ValueAt(i - 1) : v;
    float low = previous < 0.0 ? v : min(v, previous);
    if (v >= 0.0 && vUv.y <= v + line) {
        bool onCurve = vUv.y >= low - line;
        fragColor = vec4(onCurve ? mix(c.rgb, vec3(1.0), 0.35) : c.rgb, c.a * alpha);
        return;
    }
    // Above the curve (and in gaps): the thresholds as dim lines in their colours.
    if (_GoodThreshold > 0.0 && abs(vUv.y - _GoodThreshold) < line * 0.5) {
        fragColor = vec4(_GoodColor.rgb, 0.5 * alpha);
        return;
    }
    if (_CautionThreshold > 0.0 && abs(vUv.y - _CautionThreshold) < line * 0.5) {
        fragColor = vec4(_CautionColor.rgb, 0.5 * alpha);
        return;
    }
    fragColor = vec4(0.0);
#else
    if (v < 0.0 || vUv.y > v) {
        fragColor = vec4(0.0);
        return;
    }
    fragColor = vec4(c.rgb, c.a * alpha);
#endif
}
#endif
