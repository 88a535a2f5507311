// render: queue=transparent blend=alpha zwrite=off
// Lit, blended by the colour's alpha (decals, fading props).
#include "Lit.glsl"
