#pragma once

#include "engine/core/ScriptableObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Sound data: interleaved float samples in -1..1. A clip may have a length and no samples yet
// (it plays as silence), so content can name clips before their sounds exist.
class AudioClip : public ScriptableObject {
    QV_ASSET(AudioClip)
public:
    AudioClip() = default;

    // lengthSamples per channel; 1 or 2 channels; frequency in Hz. Null (with a report) for
    // values out of range.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

    float length() const { return m_Frequency > 0 ? static_cast<float>(m_Samples) / static_cast<float>(m_Frequency) : 0.0f; }
    int samples() const { return m_Samples; }
    int channels() const { return m_Channels; }
    int frequency() const { return m_Frequency; }

    // Writes interleaved samples starting at a sample frame; false (with a report) when they
    // do not fit. Values are clamped to -1..1.
    bool SetData(std::span<const float> data, int offsetSamples);
    // Reads interleaved samples; silence where nothing was written.
    bool GetData(std::span<float> data, int offsetSamples) const;
    bool hasData() const { return !m_Data.empty(); }
    const std::vector<float>& rawData() const { return m_Data; }
    // Grows with every SetData, so a back-end knows to upload again.
    std::uint64_t dataVersion() const { return m_Version; }

private:
    int m_Samples = 0;
    int m_Channels = 1;
    int m_Frequency = 44100;
    std::vector<float> m_Data;
    std::uint64_t m_Version = 0;
};

} // namespace Engine
