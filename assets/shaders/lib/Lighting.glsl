// The sun, hemisphere ambient light and the sun's shadow map.
uniform mat4 _ShadowMatrix;
uniform highp sampler2DShadow _ShadowMap;
uniform float _ShadowStrength;
uniform float _ShadowsOn;
uniform float _ShadowSoft;
uniform float _ShadowTexel;  // 1 / the shadow map's size

#ifdef FRAGMENT
// 1 in full sun, 0 in full shadow.
float SunVisibility(vec4 shadowPosition, float nDotL) {
    if (_ShadowsOn < 0.5) return 1.0;
    vec3 p = shadowPosition.xyz / shadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - nDotL);
    float depth = p.z - bias;
    float lit;
    if (_ShadowSoft > 0.5) {
        lit = 0.0;
        for (int x = -1; x <= 1; x += 2)
            for (int y = -1; y <= 1; y += 2)
                lit += texture(_ShadowMap, vec3(p.xy + vec2(float(x), float(y)) * _ShadowTexel, depth));
        lit *= 0.25;
    } else {
        lit = texture(_ShadowMap, vec3(p.xy, depth));
    }
    return mix(1.0, lit, _ShadowStrength);
}

vec3 Shade(vec3 albedo, vec3 worldPosition, vec3 normal, vec4 shadowPosition) {
    vec3 n = normalize(normal);
    float nDotL = max(dot(n, _LightDirection), 0.0);
    float sun = SunVisibility(shadowPosition, nDotL);
    vec3 ambient = mix(_AmbientGround.rgb, _AmbientSky.rgb, n.y * 0.5 + 0.5);
    vec3 colour = albedo * (ambient + _LightColor.rgb * nDotL * sun);
    // A soft highlight so that round shapes read as round.
    vec3 toEye = normalize(_CameraPosition - worldPosition);
    vec3 h = normalize(toEye + _LightDirection);
    colour += _LightColor.rgb * pow(max(dot(n, h), 0.0), 32.0) * 0.12 * sun * step(0.0001, nDotL);
    return colour;
}
#endif
