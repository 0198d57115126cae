// Vertical gradient: bottom -> horizon -> top by the height of the view ray;
// the pure top/bottom colour is reached uGradientHeight (a sine) off the horizon.
// Keep in step with SkySettings::Sample.
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uGradientHeight;

in vec2 vNdc;
layout(location = 0) out vec4 fragColor;

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float k = pow(min(abs(dir.y) / max(uGradientHeight, 0.001), 1.0), 0.8);
    vec3 c = mix(uSkyHorizon, dir.y >= 0.0 ? uSkyTop : uSkyBottom, k);
    fragColor = vec4(c, 1.0);
}
