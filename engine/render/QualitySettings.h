#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class ShadowQuality { Disable, HardOnly, All };

// Eight quality levels, 0 (lowest) to 7 (highest). Setting a level applies its values to the
// fields below; the fields can then be changed one by one.
class QualitySettings {
public:
    static constexpr int LevelCount = 8;

    static int GetQualityLevel() { return s_Level; }
    // Out-of-range levels are clamped (and logged). The expensive changes (shadow map size)
    // are the back-end's business; it reads the fields each frame either way.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();

    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline float shadowDistance = 60.0f;
    static inline int shadowResolution = 2048;   // shadow map side in texels
    static inline float lodBias = 1.0f;
    static inline int maximumLODLevel = 0;
    static inline int vSyncCount = 1;
    static inline int antiAliasing = 0;
    static inline int pixelLightCount = 1;

    static void Reset() { SetQualityLevel(DefaultLevel); }
    static constexpr int DefaultLevel = 5;

private:
    static inline int s_Level = DefaultLevel;
};

} // namespace Engine
