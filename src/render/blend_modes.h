#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace platform {
class Material;
}

namespace zarvo {

/// Gives its object's sprite one of fourteen photo-editing blend modes: every frame it switches
/// the renderer's own material to the two-pass blending shader and writes the mode and both
/// passes into it, so a change of mode or shader shows at the next frame.
class BlendModes : public platform::Cloneable<BlendModes, platform::Behaviour> {
public:
    enum class BlendModeOption : int {
        Blend = 0,
        Darken = 1,
        Multiply = 2,
        ColorBurn = 3,
        LinearBurn = 4,
        Lighten = 5,
        Screen = 6,
        ColorDodge = 7,
        LinearDodge = 8,
        Overlay = 9,
        SoftLight = 10,
        HardLight = 11,
        VividLight = 12,
        LinearLight = 13,
    };
    /// Blend operation codes as the shader numbers them.
    enum class Op : int { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };
    /// Blend factor codes as the shader numbers them.
    enum class Factor : int {
        Zero = 0,
        One = 1,
        DstColor = 2,
        SrcColor = 3,
        OneMinusDstColor = 4,
        SrcAlpha = 5,
        OneMinusSrcColor = 6,
        DstAlpha = 7,
        OneMinusDstAlpha = 8,
        SrcAlphaSaturate = 9,
        OneMinusSrcAlpha = 10,
    };
    /// The shader that draws a sprite twice, once per pass.
    static constexpr const char* kBlendShader = "Custom/Blend";

    BlendModeOption blendModeOption = BlendModeOption::Blend;
    std::string shader = kBlendShader;

    void Update() override;

    /// Writes "_BlendMode".
    static void SetBlendModeHint(platform::Material& mat, BlendModeOption blendMode);
    /// Writes "_BlendOp1", "_BlendSrc1", "_BlendDst1", "_BlendSrcAlpha1", "_BlendDstAlpha1".
    static void SetBlendOperation1(platform::Material& mat, Op colorBlendOp, Factor blendSrc, Factor blendDst,
                                   Factor alphaBlendSrc, Factor alphaBlendDst);
    /// The same with the colour factors used for alpha too.
    static void SetBlendOperation1(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                   Factor blendDst);
    /// The second pass's five properties, ending in "2".
    static void SetBlendOperation2(platform::Material& mat, Op colorBlendOp, Factor blendSrc, Factor blendDst,
                                   Factor alphaBlendSrc, Factor alphaBlendDst);
    static void SetBlendOperation2(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                   Factor blendDst);

    /// Writes a mode into a material as Update does (shader, both passes, hint and keywords).
    /// A value outside the fourteen modes leaves the first pass as it was.
    static void Apply(platform::Material& mat, BlendModeOption mode, const std::string& shader);

    ZARVO_DESCRIBE(BlendModes, blendModeOption, shader)
};

}  // namespace zarvo
