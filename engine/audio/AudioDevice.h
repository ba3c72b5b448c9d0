#pragma once

// Audio devices: where the mixer's output goes (null or SDL sound card).

#include "engine/audio/Mixer.h"
#include "engine/audio/SampleClock.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Audio {

// Where the mixer's output goes. A realtime device (a sound card) pulls audio
// from the mixer on its own thread; a non-realtime one renders only when the
// frame loop asks, which makes headless runs exact and repeatable.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool IsRealtime() const = 0;
    // Realtime devices stop pulling while paused; others ignore it.
    virtual void SetPaused(bool paused) = 0;
};

// A device without hardware: the caller renders. Tests and the headless game use
// it; the rendered frames also reach the mixer's capture sink (a WAV file).
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer) : m_mixer(mixer), m_clock(mixer.SampleRate()) {}

    std::string Name() const override { return "null"; }
    bool IsRealtime() const override { return false; }
    void SetPaused(bool) override {}

    // Renders exactly `frames` frames; returns them (interleaved stereo), valid
    // until the next call.
    const std::vector<float>& Render(std::size_t frames) {
        m_buffer.resize(frames * Mixer::kChannels);
        m_mixer.Render(m_buffer.data(), frames);
        return m_buffer;
    }
    // Renders what `seconds` of game time is worth, carrying the fraction of a
    // frame to the next call. Returns the number of frames rendered.
    std::size_t Advance(double seconds) {
        const std::size_t frames = m_clock.FramesFor(seconds);
        Render(frames);
        return frames;
    }
    const SampleClock& Clock() const { return m_clock; }

private:
    Mixer& m_mixer;
    SampleClock m_clock;
    std::vector<float> m_buffer;
};

// The sound card through SDL2: its callback renders the mixer (under the mixer's
// lock) in the device's thread. SDL converts to the hardware's format and rate.
class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output device, or returns null and fills `error`.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string Name() const override { return m_name; }
    bool IsRealtime() const override { return true; }
    void SetPaused(bool paused) override;

private:
    SdlAudioDevice(unsigned int device, std::string name);
    static void Callback(void* user, unsigned char* stream, int bytes);

    unsigned int m_device;
    std::string m_name;
};

} // namespace Tolvane::Engine::Audio
