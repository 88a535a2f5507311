// The full graph variant: up to 512 values, drawn as a line over a faint fill with threshold lines.
#define GRAPH_VECTORS 128
#define GRAPH_FULL 1
#include "lib/Graph.glsl"
