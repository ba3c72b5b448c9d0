#include "engine/audio/AudioSystem.h"

namespace Tolvane::Engine::Audio {

AudioSystem::AudioSystem(const AudioSystemOptions& options)
    : m_mixer(std::make_unique<Mixer>(options.sampleRate)) {
    if (!options.captureWavPath.empty()) {
        m_capture.Open(options.captureWavPath, m_mixer->SampleRate(), Mixer::kChannels);
        m_mixer->SetCaptureSink(
            [this](const float* interleaved, std::size_t frames) { m_capture.Write(interleaved, frames); });
    }
    if (options.useSoundCard) {
        m_device = SdlAudioDevice::Open(*m_mixer, &m_deviceError);
    }
    if (!m_device) {
        auto null = std::make_unique<NullAudioDevice>(*m_mixer);
        m_nullDevice = null.get();
        m_device = std::move(null);
    }
    // The sound card's thread must never stall on a clip still being made;
    // frame-driven rendering waits for it and stays repeatable.
    m_mixer->SetWaitsForClips(!m_device->IsRealtime());
}

AudioSystem::~AudioSystem() {
    Shutdown();
}

void AudioSystem::Update(double deltaSeconds) {
    if (m_nullDevice != nullptr) {
        m_nullDevice->Advance(deltaSeconds);
    }
}

void AudioSystem::Shutdown() {
    // The device thread must be gone before the capture it feeds is closed.
    if (m_device && m_device->IsRealtime()) {
        m_device.reset();
        auto null = std::make_unique<NullAudioDevice>(*m_mixer);
        m_nullDevice = null.get();
        m_device = std::move(null);
        m_mixer->SetWaitsForClips(true);
    }
    m_mixer->SetCaptureSink({});
    m_capture.Close();
}

} // namespace Tolvane::Engine::Audio
