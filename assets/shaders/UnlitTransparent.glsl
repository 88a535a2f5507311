// render: queue=transparent blend=alpha zwrite=off
// Unlit, blended by the colour's alpha.
#include "Unlit.glsl"
