/*
 * Ties the sources, the listener and a single back-end to the frame loop. Install hooks Advance to
 * input polling and Sync to the end of the frame, so clocks move first and the settings reached
 * during the frame go out last. Sources join through Register and are held by Ref; entries that
 * read null are swept out along the way.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

std::unique_ptr<AudioBackend> g_Backend;
std::vector<Ref<AudioSource>> g_Sources;
bool g_Installed = false;

} // namespace

void AudioSystem::Install()
{
    if (g_Installed) return;
    g_Installed = true;
    Runtime::onInputPoll.AddListener([] { AudioSystem::Advance(Time::unscaledDeltaTime()); });
    Runtime::onEndOfFrame.AddListener([] { AudioSystem::Sync(); });
}

AudioBackend& AudioSystem::Backend()
{
    if (!g_Backend) {
        std::string error;
        g_Backend = CreateOpenAlBackend(&error);
        if (!g_Backend) {
            Log::Info("Audio: " + error + "; sound is off");
            g_Backend = std::make_unique<NullAudioBackend>();
        }
    }
    return *g_Backend;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend)
{
    std::erase_if(g_Sources, [](const Ref<AudioSource>& r) { return r.Get() == nullptr; });
    // Must come before the old back-end goes. Both back-ends number voices from 1, so a kept id
    // could name another source's voice on the new one.
    for (const auto& r : g_Sources) r->DropVoices();
    // After a null is passed, the next Backend() call tries OpenAL again.
    g_Backend = std::move(backend);
}

void AudioSystem::Register(AudioSource* source)
{
    Install();
    // A source listed twice would have its clock advanced twice a frame.
    for (const auto& r : g_Sources) {
        if (r.Get() == source) return;
    }
    g_Sources.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source)
{
    std::erase_if(g_Sources, [source](const Ref<AudioSource>& r) { return r.Get() == source || r.Get() == nullptr; });
}

void AudioSystem::Advance(float seconds)
{
    std::erase_if(g_Sources, [](const Ref<AudioSource>& r) { return r.Get() == nullptr; });
    // Looping over a copy keeps the iteration valid if the list changes during the pass.
    const auto snapshot = g_Sources;
    for (const auto& r : snapshot) {
        if (AudioSource* s = r.Get()) s->AdvancePlayback(seconds);
    }
}

void AudioSystem::Sync()
{
    AudioBackend& backend = Backend();
    for (const auto& r : g_Sources) {
        if (AudioSource* s = r.Get()) s->SyncVoices(backend);
    }
    if (AudioListener* l = AudioListener::current()) {
        Transform* t = l->transform();
        backend.SetListener(t->position(), t->forward(), t->up(), AudioListener::volume());
    } else {
        backend.SetListener(Vector3::zero(), Vector3::forward(), Vector3::up(), AudioListener::volume());
    }
}

} // namespace Engine
