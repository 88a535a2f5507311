// render: queue=transparent blend=alpha zwrite=off
// Cracks drawn on a quad over a breakable wall: "_Crack" from 0 (none) up to 1 (broken through) sets how many
// cracks run out from the middle and how far; "_Color" is the crack colour. Used by the runner's walls.
#include "lib/Common.glsl"
uniform vec4 _Color;
uniform float _Crack;
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;

float Hash(float n) { return fract(sin(n * 127.1) * 43758.5453); }

// Distance to a jagged crack from the middle outwards at angle a, reach long, in uv units.
float CrackDistance(vec2 p, float a, float reach, float seed) {
    float best = 1e3;
    vec2 from = vec2(0.0);
    const int kinks = 5;
    for (int k = 1; k <= kinks; ++k) {
        float t = float(k) / float(kinks);
        float bend = (Hash(seed * 13.0 + float(k)) - 0.5) * 0.7;
        vec2 to = reach * t * vec2(cos(a + bend), sin(a + bend));
        vec2 d = to - from;
        float h = clamp(dot(p - from, d) / max(dot(d, d), 1e-6), 0.0, 1.0);
        best = min(best, distance(p, from + d * h) / mix(1.0, 0.35, t));
        from = to;
    }
    return best;
}

void main() {
    if (_Crack <= 0.0) discard;
    vec2 p = vUv - vec2(0.5);
    p.x *= 1.6;
    int count = 3 + int(_Crack * 9.0);
    float reach = 0.18 + 0.5 * _Crack;
    float d = 1e3;
    for (int i = 0; i < 12; ++i) {
        if (i >= count) break;
        float a = 6.2831 * (float(i) + Hash(float(i) + 0.37)) / float(count);
        d = min(d, CrackDistance(p, a, reach * (0.7 + 0.5 * Hash(float(i) + 5.1)), float(i)));
    }
    float width = 0.006 + 0.008 * _Crack;
    float line = 1.0 - smoothstep(width, width * 1.8, d);
    float hole = (1.0 - smoothstep(0.02, 0.05 + 0.06 * _Crack, length(p))) * _Crack;
    float a = max(line, hole) * _Color.a;
    if (a <= 0.01) discard;
    fragColor = vec4(_Color.rgb, a);
}
#endif
