// render: queue=transparent blend=alpha zwrite=off cull=off
// A soft round mark: the colour, fading from the quad's centre to nothing at its rim, so a hit leaves a
// smudge rather than a square. Alpha times _Color.a fades it out.
#include "lib/Common.glsl"
uniform vec4 _Color;
#include "lib/UvColorVertex.glsl"

#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5)) * 2.0;
    // A dark core in a soft halo; nothing at or beyond the rim.
    float mark = (1.0 - smoothstep(0.0, 1.0, r)) * (0.55 + 0.45 * (1.0 - smoothstep(0.0, 0.45, r)));
    fragColor = vec4(_Color.rgb, _Color.a * mark * 0.8);
}
#endif
