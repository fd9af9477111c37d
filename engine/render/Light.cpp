/*
 * Keeps a shared list of lights between Awake and OnDestroy, and picks the sun from it when
 * RenderSettings names no usable one.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Light*>& Registry()
{
    static std::vector<Light*> all;
    return all;
}
} // namespace

Light::~Light()
{
    if (m_Registered) std::erase(Registry(), this);
}

void Light::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
    }
}

void Light::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        m_Registered = false;
    }
}

const std::vector<Light*>& Light::All() { return Registry(); }

Light* Light::Sun()
{
    if (Light* s = RenderSettings::sun.Get(); s && s->isActiveAndEnabled()) return s;
    Light* best = nullptr;
    for (Light* l : Registry()) {
        // Disabled lights stay in the list, so activity is tested here.
        if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
        // Brightness is intensity times grey value: 2 * 0.4 = 0.8 loses to 1 * 1.0. The strict
        // comparison keeps the earlier registered light on a tie.
        if (!best || l->intensity * l->color.grayscale() > best->intensity * best->color.grayscale()) best = l;
    }
    return best;
}

} // namespace Engine
