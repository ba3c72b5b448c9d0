#pragma once

// The audio system scene service: mixer plus output device.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavFile.h"

#include <memory>
#include <string>

namespace Tolvane::Engine::Audio {

struct AudioSystemOptions {
    // The sound card when true (falling back to no device when none opens);
    // the frame-driven null device when false (headless runs, tests).
    bool useSoundCard = true;
    // When not empty, everything the mixer renders is also written to this WAV
    // file (16-bit stereo at the mixer's rate).
    std::string captureWavPath;
    int sampleRate = kSampleRate;
};

// The audio layer as the application holds it: one mixer, its output device and
// an optional WAV capture. The frame loop calls Update with each frame's delta
// time; with the null device that renders exactly that much audio, so a headless
// run on a simulated clock writes a WAV whose length matches the game time.
class AudioSystem {
public:
    explicit AudioSystem(const AudioSystemOptions& options = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& GetMixer() { return *m_mixer; }
    AudioDevice& Device() { return *m_device; }
    bool IsRealtime() const { return m_device->IsRealtime(); }
    // Why the sound card could not be used (empty when it is used or was not asked for).
    const std::string& DeviceError() const { return m_deviceError; }

    // Per frame: renders `deltaSeconds` of audio when no sound card pulls it.
    void Update(double deltaSeconds);
    void SetPaused(bool paused) { m_device->SetPaused(paused); }
    // Stops the device and completes the WAV file; the destructor does the same.
    void Shutdown();

    const WavWriter& Capture() const { return m_capture; }

private:
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<AudioDevice> m_device;
    NullAudioDevice* m_nullDevice = nullptr;
    WavWriter m_capture;
    std::string m_deviceError;
};

} // namespace Tolvane::Engine::Audio
