// What the device sets for every shader (unused ones cost nothing).
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _ViewProjection;
uniform vec3 _CameraPosition;
uniform vec3 _CameraRight;
uniform vec3 _CameraUp;
uniform vec3 _LightDirection;  // towards the sun
uniform vec4 _LightColor;
uniform vec4 _AmbientSky;
uniform vec4 _AmbientGround;
uniform float _Time;

// Saturation and value moved by s and v (each -1 to 1) in HSV space; s = -1 leaves grey.
vec3 ShiftHsv(vec3 c, float s, float v) {
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float value = clamp(mx + v, 0.0, 1.0);
    float sat = mx > 0.0 ? (mx - mn) / mx : 0.0;
    float newSat = clamp(sat + s, 0.0, 1.0);
    // Keep the hue: scale the distance from the grey of the same value.
    vec3 hueShape = mx > mn ? (c - vec3(mn)) / (mx - mn) : vec3(0.0);
    vec3 grey = vec3(value);
    return grey - grey * newSat * (vec3(1.0) - hueShape);
}
