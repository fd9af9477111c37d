#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// The back-ends light with one directional light (the sun) plus ambient; point and spot lights
// are kept in the model for game code.
class Light : public Behaviour {
    QV_COMPONENT(Light)
public:
    Light() = default;
    Light(const Light& other)
        : Behaviour(other), type(other.type), color(other.color), intensity(other.intensity), range(other.range),
          spotAngle(other.spotAngle), shadows(other.shadows), shadowStrength(other.shadowStrength),
          cullingMask(other.cullingMask)
    {
    }
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    std::uint32_t cullingMask = ~0u;

    void Awake() override;
    void OnDestroy() override;

    static const std::vector<Light*>& All();
    // RenderSettings::sun when it is set and on, else the brightest active directional light.
    static Light* Sun();

private:
    bool m_Registered = false;
};

} // namespace Engine
