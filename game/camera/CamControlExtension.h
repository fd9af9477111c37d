#pragma once

// The camera's effect stack; so far the kinds of shake callers ask for.
class CamControlExtension {
public:
    enum class CamShakeType : int {
        Default = 0,
        Explosion = 1,
        Hit = 2,
        Damaged = 3,
        Recoil = 4,
    };
};
