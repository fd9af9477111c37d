/*
 * Checks the format of sound clips and copies ranges of samples in and out of them. Create fixes
 * length, channels and frequency but allocates no samples; the first SetData that fits allocates
 * the full length as silence and writes over it. Offsets count sample frames while spans count
 * single values, so both accessors multiply the offset by the channel count before testing the
 * range.
 */
#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr int kMaxFrequency = 384000;
// Counted per channel. Two channels of 16-bit values at this limit take 2^30 bytes, which still
// fits the signed size OpenAL takes for a buffer.
constexpr int kMaxSamples = 1 << 28;
} // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency)
{
    if (lengthSamples < 0 || lengthSamples > kMaxSamples || (channels != 1 && channels != 2) || frequency <= 0 ||
        frequency > kMaxFrequency) {
        Log::Error("AudioClip.Create '" + name + "': bad format (" + std::to_string(lengthSamples) + " samples, " +
                   std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->m_Samples = lengthSamples;
    clip->m_Channels = channels;
    clip->m_Frequency = frequency;
    return clip;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    const std::size_t total = static_cast<std::size_t>(m_Samples) * static_cast<std::size_t>(m_Channels);
    // A negative offset becomes total + 1 and so fails the test below. That test checks start
    // first because total - start is unsigned and would wrap. In a stereo clip of 100 frames,
    // offset 90 gives start 180 of 200, leaving room for 20 values.
    const std::size_t start = offsetSamples < 0 ? total + 1 : static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_Channels);
    if (start > total || data.size() > total - start) {
        Log::Error("AudioClip.SetData '" + name + "': " + std::to_string(data.size()) + " values at sample " +
                   std::to_string(offsetSamples) + " do not fit the clip");
        return false;
    }
    if (m_Data.size() != total) m_Data.assign(total, 0.0f);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const float v = data[i];
        // NaN needs its own test because clamp's comparisons would let it through.
        m_Data[start + i] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    }
    ++m_Version;
    return true;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const
{
    const std::size_t total = static_cast<std::size_t>(m_Samples) * static_cast<std::size_t>(m_Channels);
    const std::size_t start = offsetSamples < 0 ? total + 1 : static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_Channels);
    if (start > total || data.size() > total - start) {
        Log::Error("AudioClip.GetData '" + name + "': the range does not fit the clip");
        return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = m_Data.empty() ? 0.0f : m_Data[start + i];
    return true;
}

} // namespace Engine
