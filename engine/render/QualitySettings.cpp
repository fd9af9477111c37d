/*
 * Holds the table of quality presets and copies the chosen row into the public static fields. A
 * later call overwrites single changes made to those fields since.
 */
#include "engine/render/QualitySettings.h"

#include "engine/platform/Log.h"

#include <array>

namespace Engine {

namespace {

struct Level {
    ShadowQuality shadows;
    float shadowDistance;
    int shadowResolution;
    float lodBias;
    int maximumLODLevel;
};

// Rows are in the same order as names(): row 5, Ultra, has all shadows to distance 60. LevelCount
// fixes the size, so a missing row would be filled with zeros without a compile error.
constexpr std::array<Level, QualitySettings::LevelCount> kLevels{{
    {ShadowQuality::Disable, 0.0f, 512, 0.3f, 1},
    {ShadowQuality::Disable, 20.0f, 512, 0.4f, 0},
    {ShadowQuality::HardOnly, 20.0f, 1024, 0.7f, 0},
    {ShadowQuality::HardOnly, 40.0f, 1024, 1.0f, 0},
    {ShadowQuality::All, 40.0f, 2048, 1.0f, 0},
    {ShadowQuality::All, 60.0f, 2048, 1.5f, 0},
    {ShadowQuality::All, 80.0f, 2048, 2.0f, 0},
    {ShadowQuality::All, 150.0f, 4096, 2.0f, 0},
}};

} // namespace

const std::vector<std::string>& QualitySettings::names()
{
    static const std::vector<std::string> kNames{"Very Low", "Low",   "Medium",  "High",
                                                 "Very High", "Ultra", "Extreme", "Cinematic"};
    return kNames;
}

// Level 9 becomes 7 and -1 becomes 0. vSyncCount, antiAliasing and pixelLightCount are not part of
// a level and keep their values.
void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/)
{
    if (index < 0 || index >= LevelCount) {
        const int clamped = index < 0 ? 0 : LevelCount - 1;
        Log::Warningf("QualitySettings: level {} does not exist; using {}", index, clamped);
        index = clamped;
    }
    s_Level = index;
    const Level& l = kLevels[static_cast<std::size_t>(index)];
    shadows = l.shadows;
    shadowDistance = l.shadowDistance;
    shadowResolution = l.shadowResolution;
    lodBias = l.lodBias;
    maximumLODLevel = l.maximumLODLevel;
}

} // namespace Engine
