/*
 * Plays a Mixer through SDL's default audio output. Open pairs an SDL audio subsystem reference
 * with an opened device, and the destructor gives both back. From then on SDL pulls sound by
 * calling Callback, which renders straight into SDL's buffer. The callback holds a plain pointer
 * to the mixer, so the mixer must outlive the device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace Tolvane::Engine::Audio {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    // About 10 ms: short enough for taps to feel immediate.
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our float stereo at the mixer's rate to
    // whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioDevice> result(
        new SdlAudioDevice(device, std::string("sdl:") + (driver != nullptr ? driver : "?")));
    // SDL opens devices paused, so the callback begins only here, once the owner that will close
    // the device exists.
    SDL_PauseAudioDevice(device, 0);
    return result;
}

SdlAudioDevice::SdlAudioDevice(unsigned int device, std::string name)
    : m_device(device), m_name(std::move(name)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // The device closes first, which ends the callbacks, and only then is the subsystem reference
    // dropped.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    // SDL counts bytes: 4096 bytes of stereo float, at 8 bytes a frame, make 512 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * Mixer::kChannels);
    mixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace Tolvane::Engine::Audio
