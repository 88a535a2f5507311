// The light graph variant: up to 128 values, drawn as solid columns.
#define GRAPH_VECTORS 32
#include "lib/Graph.glsl"
