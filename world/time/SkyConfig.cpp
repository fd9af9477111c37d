/*
 * Builds, blends and looks up sky presets. LoadPresetFile walks a JSON table, where a row joins
 * the list only after its name, duplicate and value checks pass, then fills the required names
 * still lacking from BuiltInPreset, so its result holds five non-null presets, one for each name.
 * GetConfig searches such a list by name, and Lerp mixes two presets into a fresh one.
 * RequiredNames ties the loading together: it decides which rows are accepted, which gaps are
 * filled and which names BuiltInPreset must know.
 */
#include "world/time/SkyConfig.h"

#include "core/common/Debugging.h"
#include "core/data/CatalogueTables.h"
#include "engine/math/Mathf.h"
#include "engine/platform/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

using Global::Debugging;

// The weight is not clamped here, so a caller must pass 0 to 1 to stay between the ends. Mix(0.6,
// 0.4, 0.5) gives 0.6 - 0.2 * 0.5 = 0.5.
float Mix(float a, float b, float w) { return a + (b - a) * w; }

Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float w)
{
    // Alpha is blended like the other channels, so two opaque colours stay opaque.
    return {Mix(a.r, b.r, w), Mix(a.g, b.g, w), Mix(a.b, b.b, w), Mix(a.a, b.a, w)};
}

// The arguments are matched by position alone: transparency comes before thickness for the clouds
// and before density for the stars. Two swapped floats or colours would still compile.
std::shared_ptr<SkyConfig> Make(std::string name, float cloudTransparency, float cloudThickness, Engine::Color cloud,
                                Engine::Color sky, Engine::Color horizon, float starTransparency, float starDensity,
                                float lightIntensity, Engine::Color light, Engine::Color ambient, Engine::Color fog)
{
    auto c = std::make_shared<SkyConfig>();
    c->SkyConfigName = std::move(name);
    c->CloudTransparency = cloudTransparency;
    c->CloudThickness = cloudThickness;
    c->CloudColor = cloud;
    c->SkyColor = sky;
    c->SkyHorizonColor = horizon;
    c->StarTransparency = starTransparency;
    c->StarDensity = starDensity;
    c->LightIntensity = lightIntensity;
    c->LightColor = light;
    c->AmbientColor = ambient;
    c->FogColor = fog;
    return c;
}

// A colour as [r, g, b] or [r, g, b, a] of finite numbers in [0, 1].
bool ReadColor(const nlohmann::json& row, const char* key, Engine::Color& out, std::string& why)
{
    // An absent key counts as success and leaves out as it was, so an optional field keeps the
    // value the caller put there.
    if (!row.contains(key)) return true;
    const auto& v = row[key];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        why = std::string(key) + ": expected a list of 3 or 4 numbers";
        return false;
    }
    // The fourth entry starts at 1, so a list of three numbers gives an opaque colour.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        // is_number must be tested first, because get<double> throws on text or other non-numeric
        // values. Both ends of the range are accepted.
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || v[i].get<double>() < 0.0 ||
            v[i].get<double>() > 1.0) {
            why = std::string(key) + ": channels must be numbers from 0 to 1";
            return false;
        }
        c[i] = v[i].get<float>();
    }
    // The target is written only once all channels have passed, so a bad list never leaves a
    // half-read colour behind.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadNumber(const nlohmann::json& row, const char* key, float& out, std::string& why)
{
    if (!row.contains(key)) return true;
    const auto& v = row[key];
    // There is no upper limit of 1 as there is for colour channels: Morning's light intensity, for
    // one, is 1.1.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0) {
        why = std::string(key) + ": expected a number of 0 or more";
        return false;
    }
    out = v.get<float>();
    return true;
}

} // namespace

std::shared_ptr<SkyConfig> SkyConfig::GetConfig(const List& SkyConfigs, std::string_view ConfigName)
{
    try {
        for (const auto& config : SkyConfigs) {
            // Null entries are skipped. The caller gets the list's own object, not a copy, so a
            // change made through the result is seen by everyone who uses that list.
            if (config && config->SkyConfigName == ConfigName) return config;
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Sky Configuration not found.",
                         "Sky configuration cannot be found '" + std::string(ConfigName) + "'", e.what(), "GetConfig");
        return nullptr;
    }
    // Reached when the loop ends without a match, which includes an empty list. Callers must be
    // ready for null.
    Debugging::Print(Debugging::MessageLevel::Error, "Sky Configuration not found.",
                     "Sky configuration cannot be found '" + std::string(ConfigName) + "'", {}, "GetConfig");
    return nullptr;
}

std::shared_ptr<SkyConfig> SkyConfig::Lerp(const SkyConfig& From, const SkyConfig& To, float LerpValue,
                                           bool LerpCloudTransparency, bool LerpCloudThickness, bool LerpCloudColor,
                                           bool LerpSkyColor, bool LerpSkyHorizonColor, bool LerpStarDensity,
                                           bool LerpStarTransparency, bool LerpLightIntensity, bool LerpLightColor,
                                           bool LerpAmbientColor, bool LerpFogColor)
{
    // The result starts from the class defaults. A field whose flag is off therefore keeps its
    // default, not the value of From, and SkyConfigName stays empty.
    auto out = std::make_shared<SkyConfig>();
    // A weight that is not a number becomes 0 and yields From, which keeps NaN out of the blended
    // fields. A weight of 1.5 becomes 1 and yields To. Halfway from the built-in Morning to
    // Sunset, the light intensity is 1.1 + (0.6 - 1.1) * 0.5 = 0.85.
    const float w = std::isnan(LerpValue) ? 0.0f : Engine::Mathf::Clamp01(LerpValue);
    if (LerpCloudTransparency) out->CloudTransparency = Mix(From.CloudTransparency, To.CloudTransparency, w);
    if (LerpCloudThickness) out->CloudThickness = Mix(From.CloudThickness, To.CloudThickness, w);
    if (LerpCloudColor) out->CloudColor = Mix(From.CloudColor, To.CloudColor, w);
    if (LerpSkyColor) out->SkyColor = Mix(From.SkyColor, To.SkyColor, w);
    if (LerpSkyHorizonColor) out->SkyHorizonColor = Mix(From.SkyHorizonColor, To.SkyHorizonColor, w);
    if (LerpStarDensity) out->StarDensity = Mix(From.StarDensity, To.StarDensity, w);
    if (LerpStarTransparency) out->StarTransparency = Mix(From.StarTransparency, To.StarTransparency, w);
    if (LerpLightIntensity) out->LightIntensity = Mix(From.LightIntensity, To.LightIntensity, w);
    if (LerpLightColor) out->LightColor = Mix(From.LightColor, To.LightColor, w);
    if (LerpAmbientColor) out->AmbientColor = Mix(From.AmbientColor, To.AmbientColor, w);
    if (LerpFogColor) out->FogColor = Mix(From.FogColor, To.FogColor, w);
    return out;
}

const std::vector<std::string>& SkyConfig::RequiredNames()
{
    // Each name here needs a branch in BuiltInPreset. Without one, LoadPresetFile would append a
    // null preset and dereference it in its next search through the list. The unknown-preset
    // message there also spells these names out and has to be kept in step.
    static const std::vector<std::string> names{"Morning", "Sunset", "Night", "Rain", "Snow"};
    return names;
}

std::shared_ptr<SkyConfig> SkyConfig::BuiltInPreset(std::string_view name)
{
    // Each call makes a new object, so altering one built-in preset does not affect a later
    // request for the same name.
    if (name == "Morning")
        return Make("Morning", 0.6f, 0.45f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.25f, 0.55f, 0.95f, 1.0f},
                    {0.78f, 0.88f, 1.0f, 1.0f}, 0.0f, 0.0f, 1.1f, {1.0f, 0.96f, 0.88f, 1.0f},
                    {0.55f, 0.6f, 0.68f, 1.0f}, {0.68f, 0.76f, 0.86f, 1.0f});
    if (name == "Sunset")
        return Make("Sunset", 0.6f, 0.5f, {1.0f, 0.72f, 0.55f, 1.0f}, {0.32f, 0.3f, 0.55f, 1.0f},
                    {1.0f, 0.55f, 0.3f, 1.0f}, 0.2f, 0.3f, 0.6f, {1.0f, 0.6f, 0.35f, 1.0f}, {0.42f, 0.34f, 0.34f, 1.0f},
                    {0.7f, 0.48f, 0.38f, 1.0f});
    if (name == "Night")
        return Make("Night", 0.4f, 0.5f, {0.25f, 0.27f, 0.33f, 1.0f}, {0.01f, 0.02f, 0.07f, 1.0f},
                    {0.05f, 0.07f, 0.15f, 1.0f}, 1.0f, 1.0f, 0.12f, {0.45f, 0.52f, 0.75f, 1.0f},
                    {0.1f, 0.11f, 0.16f, 1.0f}, {0.05f, 0.06f, 0.1f, 1.0f});
    if (name == "Rain")
        return Make("Rain", 1.0f, 0.95f, {0.32f, 0.34f, 0.37f, 1.0f}, {0.35f, 0.38f, 0.42f, 1.0f},
                    {0.55f, 0.57f, 0.6f, 1.0f}, 0.0f, 0.0f, 0.6f, {0.7f, 0.72f, 0.75f, 1.0f},
                    {0.38f, 0.4f, 0.44f, 1.0f}, {0.45f, 0.47f, 0.5f, 1.0f});
    if (name == "Snow")
        return Make("Snow", 0.9f, 0.8f, {0.92f, 0.93f, 0.95f, 1.0f}, {0.62f, 0.68f, 0.76f, 1.0f},
                    {0.9f, 0.92f, 0.95f, 1.0f}, 0.0f, 0.0f, 0.8f, {0.9f, 0.92f, 1.0f, 1.0f}, {0.6f, 0.63f, 0.7f, 1.0f},
                    {0.85f, 0.87f, 0.9f, 1.0f});
    // Any other name, including one in a different case, gives null.
    return nullptr;
}

std::filesystem::path SkyConfig::GameTableFile() { return CatalogueTables::GameDataFolder() / "sky.json"; }

SkyConfig::List SkyConfig::LoadPresetFile(const std::filesystem::path& file, std::vector<std::string>* problemsOut)
{
    CatalogueTables::Problems problems(file.string());
    List presets;
    nlohmann::json document;
    // When the table cannot be read, presets stays empty and the loop further down supplies all
    // five built-in ones, so the caller still gets a full list.
    if (CatalogueTables::ReadTable(file, document, problems)) {
        CatalogueTables::ForEachRow(document, "presets", problems, [&](const std::string& label, const nlohmann::json& row) {
            std::string name;
            // The returns in this lambda leave only the current row; the rows after it are still
            // read.
            if (!Engine::Json::Read(row, "SkyConfigName", name) || name.empty()) {
                problems.Add(label, "a preset needs a \"SkyConfigName\"");
                return;
            }
            const std::string where = label + " (" + name + ")";
            const auto& required = RequiredNames();
            if (std::find(required.begin(), required.end(), name) == required.end()) {
                problems.Add(where, "unknown preset; the names are Morning, Sunset, Night, Rain and Snow (case counts)");
                return;
            }
            // The first accepted row of a name wins. A row rejected for a bad value never entered
            // presets, so a later, valid row of the same name can still be taken.
            if (std::any_of(presets.begin(), presets.end(), [&](const auto& p) { return p->SkyConfigName == name; })) {
                problems.Add(where, "a second preset of the same name is ignored");
                return;
            }
            auto preset = std::make_shared<SkyConfig>();
            preset->SkyConfigName = name;
            std::string why;
            // The chain stops at the first bad field, so why describes that one alone. Fields
            // missing from the row keep the defaults of SkyConfig rather than the built-in
            // preset's values: a Morning row without CloudThickness gets 0.55, not 0.45.
            const bool ok = ReadNumber(row, "CloudTransparency", preset->CloudTransparency, why) &&
                            ReadNumber(row, "CloudThickness", preset->CloudThickness, why) &&
                            ReadColor(row, "CloudColor", preset->CloudColor, why) &&
                            ReadColor(row, "SkyColor", preset->SkyColor, why) &&
                            ReadColor(row, "SkyHorizonColor", preset->SkyHorizonColor, why) &&
                            ReadNumber(row, "StarTransparency", preset->StarTransparency, why) &&
                            ReadNumber(row, "StarDensity", preset->StarDensity, why) &&
                            ReadNumber(row, "LightIntensity", preset->LightIntensity, why) &&
                            ReadColor(row, "LightColor", preset->LightColor, why) &&
                            ReadColor(row, "AmbientColor", preset->AmbientColor, why) &&
                            ReadColor(row, "FogColor", preset->FogColor, why);
            // One bad value drops the whole row, so a preset is never a mixture of file values and
            // fields left unread after the failure. Unless a later row supplies the name, the loop
            // below fills it and adds a second problem line.
            if (!ok) {
                problems.Add(where, why + "; the built-in preset is used");
                return;
            }
            presets.push_back(std::move(preset));
        });
    }
    // Runs after the rows so that it sees what was really accepted. The list ends up with the
    // file's presets in file order, then the built-in ones in the order of RequiredNames; look-ups
    // should go by name, not by index.
    for (const std::string& name : RequiredNames()) {
        if (std::any_of(presets.begin(), presets.end(), [&](const auto& p) { return p->SkyConfigName == name; }))
            continue;
        problems.Add(name, "preset missing; the built-in one is used");
        presets.push_back(BuiltInPreset(name));
    }
    if (!problems.Lines().empty()) problems.Report("Sky presets");
    // Replaces whatever the caller's list held. It is copied last so that the lines about missing
    // presets are included, and an empty list means the table gave no problems.
    if (problemsOut != nullptr) *problemsOut = problems.Lines();
    return presets;
}
