#pragma once

namespace Brindlecap::Math {

class NumRemap {
public:
    NumRemap() = delete;

    // Linear map of Value from [MinA, MaxA] onto [MinB, MaxB] in single precision, without
    // clamping: values outside the first range extrapolate.
    static float Remap(float Value, float MinA, float MaxA, float MinB, float MaxB);
};

} // namespace Brindlecap::Math
