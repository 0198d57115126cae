// Meshes. JELLY adds a wobble along the normal whose strength the renderer
// raises while the jelly is squashed or has just changed shape.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

#ifdef INSTANCED
// One draw for many copies of a mesh: each copy's model matrix and colour.
layout(location = 3) in mat4 aModel;  // locations 3 to 6
layout(location = 7) in vec4 aColor;
out vec4 vColor;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uWobble;
uniform float uWobbleSpeed;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;

void main() {
    vec3 p = aPosition;
#ifdef JELLY
    float t = uTime * uWobbleSpeed;
    float w = sin(p.y * 11.0 + t) * 0.6 + sin(p.x * 9.0 - t * 0.83 + 1.3) * 0.25 + sin(p.z * 8.0 + t * 1.21 + 2.1) * 0.15;
    p += aNormal * (w * uWobble);
#endif
#ifdef INSTANCED
    mat4 model = aModel;
    // The inverse transpose up to scale, which the normalize below takes out: the
    // cofactors, three cross products instead of a full inverse per vertex. The
    // determinant's sign keeps normals outward under a mirroring scale.
    mat3 m = mat3(aModel);
    vec3 c0 = cross(m[1], m[2]);
    mat3 normalMatrix = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * (dot(m[0], c0) < 0.0 ? -1.0 : 1.0);
    vColor = aColor;
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#endif
    vec4 world = model * vec4(p, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(normalMatrix * aNormal);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
