#pragma once

#include "engine/math/Color.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A named sky preset: clouds, sky and horizon, stars, the sun light, ambient light and fog.
class SkyConfig {
public:
    using List = std::vector<std::shared_ptr<SkyConfig>>;

    // Property names of the sky material.
    static constexpr const char* CloudTransparencyRef = "CloudTransparency";
    static constexpr const char* CloudThicknessRef = "CloudThickness";
    static constexpr const char* CloudColorRef = "CloudColor";
    static constexpr const char* SkyColorRef = "SkyColor";
    static constexpr const char* SkyHorizonColorRef = "SkyHorizonColor";
    static constexpr const char* StarTransparencyRef = "StarTransparency";
    static constexpr const char* StarDensityRef = "StarDensity";

    std::string SkyConfigName;
    float CloudTransparency = 1.0f;
    float CloudThickness = 0.55f;
    Engine::Color CloudColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color SkyColor{0.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color SkyHorizonColor{1.0f, 1.0f, 1.0f, 1.0f};
    float StarTransparency = 0.0f;
    float StarDensity = 0.0f;
    float LightIntensity = 1.0f;
    Engine::Color LightColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Color AmbientColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color FogColor{0.5f, 0.5f, 0.5f, 1.0f};

    // The first live preset of exactly that name (case counts); none, reported, when absent.
    static std::shared_ptr<SkyConfig> GetConfig(const List& SkyConfigs, std::string_view ConfigName);
    // A new preset of defaults whose flagged fields are blended from `From` to `To` by the weight
    // clamped to [0, 1].
    static std::shared_ptr<SkyConfig> Lerp(const SkyConfig& From, const SkyConfig& To, float LerpValue,
                                           bool LerpCloudTransparency = true, bool LerpCloudThickness = true,
                                           bool LerpCloudColor = true, bool LerpSkyColor = true,
                                           bool LerpSkyHorizonColor = true, bool LerpStarDensity = true,
                                           bool LerpStarTransparency = true, bool LerpLightIntensity = true,
                                           bool LerpLightColor = true, bool LerpAmbientColor = true,
                                           bool LerpFogColor = true);

    // The five presets the clock and the weather need, by name.
    static const std::vector<std::string>& RequiredNames();
    // Built-in values of a required preset, used when the file lacks it.
    static std::shared_ptr<SkyConfig> BuiltInPreset(std::string_view name);

    static std::filesystem::path GameTableFile();
    // The presets of a table file. Problems (missing file, unknown, doubled or missing presets,
    // bad values) are reported naming the file and the entry; every required preset that could
    // not be read comes from the built-in values.
    static List LoadPresetFile(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
};
