in vec2 vUv;
in vec4 vColor;
in float vShape;

layout(location = 0) out vec4 fragColor;

void main() {
    float a;
    if (vShape < 0.5) {
        // Particle: a crisp disc with a soft edge, lighter in the middle.
        float d = length(vUv);
        a = 1.0 - smoothstep(0.7, 1.0, d);
        fragColor = vec4(mix(vColor.rgb * 1.15, vColor.rgb, d), vColor.a * a);
    } else if (vShape < 1.5) {
        // Blob shadow: dark in the middle, fading to nothing at the rim.
        float d = length(vUv);
        a = 1.0 - smoothstep(0.0, 1.0, d);
        fragColor = vec4(vColor.rgb, vColor.a * a * a);
    } else {
        // Ribbon: soft along both edges.
        a = 1.0 - smoothstep(0.5, 1.0, abs(vUv.x));
        fragColor = vec4(vColor.rgb, vColor.a * a);
    }
    if (fragColor.a < 0.004) discard;
}
