// The full graph variant: up to 512 values.
#define GRAPH_VECTORS 128
#include "lib/Graph.glsl"
