/*
 * Holds the master volume and a list of enabled listeners used as a stack, the last one being in
 * force. Enabling puts a listener on top, disabling takes it out, and current() discards dead or
 * inactive entries from the top until it finds a usable one.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <vector>

namespace Engine {

namespace {
float g_Volume = 1.0f;
std::vector<Ref<AudioListener>> g_Listeners;
} // namespace

float AudioListener::volume() { return g_Volume; }

void AudioListener::SetVolume(float value) { g_Volume = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

AudioListener* AudioListener::current()
{
    while (!g_Listeners.empty()) {
        AudioListener* l = g_Listeners.back().Get();
        if (l != nullptr && l->isActiveAndEnabled()) return l;
        g_Listeners.pop_back();
    }
    return nullptr;
}

void AudioListener::OnEnable()
{
    AudioSystem::Install();
    // Removing the old entry first keeps a listener from being listed twice.
    std::erase_if(g_Listeners, [this](const Ref<AudioListener>& r) { return r.Get() == this || r.Get() == nullptr; });
    g_Listeners.emplace_back(this);
}

void AudioListener::OnDisable()
{
    std::erase_if(g_Listeners, [this](const Ref<AudioListener>& r) { return r.Get() == this || r.Get() == nullptr; });
}

} // namespace Engine
