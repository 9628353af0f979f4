#include "platform/gfx/blend_state.h"

namespace platform {

// The two-pass blending shader: what each pass hands the blender is chosen on the CPU from
// that pass's factors (see BlendPass::sourceForm).
const char* const kBlendFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uSourceForm;
out vec4 fragColor;
void main() {
    vec4 p = texture(uTex, vUv) * vColor;
    vec3 straight = p.a > 0.0 ? p.rgb / p.a : vec3(0.0);
    if (uSourceForm == 0) {
        fragColor = p;
    } else if (uSourceForm == 1) {
        fragColor = vec4(straight, p.a);
    } else {
        fragColor = vec4(mix(vec3(1.0), straight, p.a), p.a);
    }
}
)";

}  // namespace platform
