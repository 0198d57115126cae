// Soft toon shading: a wrapped diffuse band, a sky-coloured hemisphere
// ambient, a rim light, and fog towards the horizon colour.
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;   // direction the light travels
uniform vec3 uLightColor;
uniform float uLightIntensity;
uniform float uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec2 uFog;              // start, end (end <= start: none)
uniform vec4 uColor;            // main colour
uniform vec4 uShadowColor;      // jelly: colour of the side away from the light
uniform vec4 uRimColor;         // jelly: rim light colour
uniform mat4 uModel;            // the mesh's own placement (its centre is uModel[3])

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

layout(location = 0) out vec4 fragColor;

vec3 Hemisphere(vec3 n) {
    return n.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, n.y) : mix(uSkyHorizon, uSkyBottom, -n.y);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 l = -normalize(uLightDirection);
    float ndl = dot(n, l);
    float ndv = max(dot(n, v), 0.0);
    vec3 color;
#if defined(UNLIT)
    color = uColor.rgb;
#elif defined(JELLY)
    // The side away from the light and the underside take the shadow colour.
    float band = smoothstep(-0.1, 0.45, ndl) * (0.45 + 0.55 * smoothstep(-0.7, 0.2, n.y));
    vec3 base = mix(uShadowColor.rgb, uColor.rgb, band);
    color = base * mix(vec3(1.0), uLightColor, 0.3) * (0.9 + 0.15 * uLightIntensity);
    color += Hemisphere(n) * (0.08 * uAmbient);
    // Rim and highlight follow a rounded normal (from the jelly's centre), so
    // a flat face of the box or the pyramid never turns white all over: on a
    // flat face every point shares one normal, and a face turned to the light
    // or edge-on to the eye would take the highlight or the rim whole.
    vec3 nr = normalize(mix(n, normalize(vWorldPosition - uModel[3].xyz), 0.75));
    float rim = pow(1.0 - max(dot(nr, v), 0.0), 3.0);
    color = mix(color, uRimColor.rgb, clamp(rim * 0.9, 0.0, 1.0));
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(nr, h), 0.0), 48.0);
    color += vec3(1.0) * smoothstep(0.35, 0.6, spec) * 0.55;
#else
    float diffuse = smoothstep(-0.3, 0.7, ndl);
    vec3 ambient = Hemisphere(n) * (uAmbient * 0.35);
    vec3 direct = uLightColor * (uLightIntensity * diffuse * 0.55);
    color = uColor.rgb * (ambient + direct + vec3(0.36));
    float rim = pow(1.0 - ndv, 3.0);
    color += uSkyHorizon * rim * 0.25;
#endif
    if (uFog.y > uFog.x) {
        float d = length(uCameraPosition - vWorldPosition);
        color = mix(color, uSkyHorizon, clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * 0.85);
    }
    fragColor = vec4(color, uColor.a);
}
