// Soft sprites built on the CPU: particle discs, blob shadows, trail ribbons.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;      // -1..1 across the sprite
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;  // 0 disc, 1 blob shadow, 2 ribbon

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;
out float vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
