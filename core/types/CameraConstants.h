#pragma once

namespace Global::Constants {

class CameraConstants {
public:
    CameraConstants() = delete;

    // Roll in degrees asked for at a sideways speed of 3.
    static constexpr float MaxRoll = 1.3f;
    // Sideways speeds and roll angles this small count as none.
    static constexpr float RollTriggerThreshold = 0.0000005f;
};

} // namespace Global::Constants
