// The background music: a calm loop in F major at 90 beats per minute, twelve
// bars of four beats (exactly 32 seconds). Plucked bass, a soft marimba
// arpeggio, a kalimba tune, a warm pad and light wooden percussion.
//
// The loop is rendered so that its end runs straight into its start: every note
// that rings past the last bar is folded back onto the first bars, and the room
// and the final filter run over the loop twice so their state at the start is
// the state the end leaves behind.

#include "content/audio/Recipes.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Instruments.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillators.h"
#include "engine/audio/synth/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace Tolvane::Scripts::Content::Audio {

namespace {

namespace S = Engine::Audio::Synth;
using S::Buffer;

constexpr int kBars = 12;
constexpr int kBeatsPerBar = 4;
constexpr std::size_t kFramesPerBeat = 32000; // 90 BPM at 48 kHz
constexpr std::size_t kLoopFrames = kFramesPerBeat * kBeatsPerBar * kBars;

std::size_t At(int bar, float beat) {
    return static_cast<std::size_t>(bar) * kBeatsPerBar * kFramesPerBeat +
           static_cast<std::size_t>(beat * static_cast<float>(kFramesPerBeat) + 0.5f);
}

struct Chord {
    int root;                 // bass note
    std::array<int, 4> tones; // voicing for pad and arpeggio
};

// Fmaj7 Dm7 Bbmaj7 C(add9) | Fmaj7 Am7 Bbmaj7 C(add9) | Dm7 Gm7 Bbmaj7 C7sus4
constexpr std::array<Chord, kBars> kChords{{
    {41, {53, 57, 60, 64}},
    {38, {50, 53, 57, 60}},
    {34, {46, 50, 53, 57}},
    {36, {48, 52, 55, 62}},
    {41, {53, 57, 60, 64}},
    {33, {45, 48, 52, 55}},
    {34, {46, 50, 53, 57}},
    {36, {48, 52, 55, 62}},
    {38, {50, 53, 57, 60}},
    {31, {43, 46, 50, 53}},
    {34, {46, 50, 53, 57}},
    {36, {48, 53, 55, 58}},
}};

struct MelodyNote {
    int bar;
    float beat;
    int midi;
};

constexpr std::array kMelody{
    // The tune.
    MelodyNote{0, 0.0f, 81},
    MelodyNote{0, 1.0f, 79},
    MelodyNote{0, 1.5f, 77},
    MelodyNote{0, 2.0f, 79},
    MelodyNote{0, 3.0f, 81},
    MelodyNote{1, 0.0f, 77},
    MelodyNote{1, 2.0f, 74},
    MelodyNote{1, 3.0f, 77},
    MelodyNote{2, 0.0f, 74},
    MelodyNote{2, 0.5f, 77},
    MelodyNote{2, 1.0f, 81},
    MelodyNote{2, 2.0f, 79},
    MelodyNote{2, 3.0f, 77},
    MelodyNote{3, 0.0f, 79},
    MelodyNote{3, 2.0f, 76},
    MelodyNote{3, 3.0f, 72},
    // Its answer, climbing higher.
    MelodyNote{4, 0.0f, 81},
    MelodyNote{4, 1.0f, 79},
    MelodyNote{4, 1.5f, 77},
    MelodyNote{4, 2.0f, 79},
    MelodyNote{4, 3.0f, 81},
    MelodyNote{5, 0.0f, 76},
    MelodyNote{5, 1.0f, 79},
    MelodyNote{5, 2.0f, 81},
    MelodyNote{5, 3.0f, 84},
    MelodyNote{6, 0.0f, 86},
    MelodyNote{6, 1.0f, 84},
    MelodyNote{6, 2.0f, 81},
    MelodyNote{6, 3.0f, 79},
    MelodyNote{7, 0.0f, 81},
    MelodyNote{7, 1.0f, 79},
    MelodyNote{7, 2.0f, 76},
    // A sparser bridge that leads back to the start.
    MelodyNote{8, 0.0f, 86},
    MelodyNote{8, 2.0f, 84},
    MelodyNote{8, 3.0f, 81},
    MelodyNote{9, 0.0f, 79},
    MelodyNote{9, 2.0f, 82},
    MelodyNote{9, 3.0f, 81},
    MelodyNote{10, 0.0f, 77},
    MelodyNote{10, 1.0f, 81},
    MelodyNote{10, 2.0f, 86},
    MelodyNote{10, 3.0f, 84},
    MelodyNote{11, 0.0f, 84},
    MelodyNote{11, 1.5f, 82},
    MelodyNote{11, 2.0f, 79},
    MelodyNote{11, 3.5f, 79},
};

// Rendered notes are cached by pitch: a loop reuses a handful of them many times.
class NoteCache {
public:
    template <typename Make> const Buffer& Get(int key, Make make) {
        auto it = m_notes.find(key);
        if (it == m_notes.end()) {
            it = m_notes.emplace(key, make()).first;
        }
        return it->second;
    }

private:
    std::map<int, Buffer> m_notes;
};

// A warm pad note mixed straight into the loop at `offset`: two slightly
// detuned saws (one per side) through a double low-pass, swelling in and
// fading out. Each note is made where it sounds instead of once per pitch:
// held notes are long, and keeping one of each pitch would take more memory
// than the loop itself while the music is made.
void MixPadNote(S::Stereo& target, int midi, float hold, std::size_t offset, float gain) {
    const S::Adsr env{0.6f, 0.8f, 0.8f, 1.2f};
    const std::size_t frames = S::FramesOf(env.Length(hold));
    const float hz = S::NoteHz(static_cast<float>(midi));
    S::Oscillator a(0.1f);
    S::Oscillator b(0.6f);
    S::Oscillator c(0.3f);
    S::OnePole la(650.0f);
    S::OnePole lb(650.0f);
    S::OnePole la2(900.0f);
    S::OnePole lb2(900.0f);
    const std::size_t end = std::min(frames, target.left.size() - std::min(offset, target.left.size()));
    for (std::size_t i = 0; i < end; ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        const float e = env.At(t, hold) * gain;
        const float sub = 0.3f * c.Triangle(hz * 2.0f);
        target.left[offset + i] += la2.LowPass(la.LowPass(a.Saw(hz * 0.9965f) + sub)) * e;
        target.right[offset + i] += lb2.LowPass(lb.LowPass(b.Saw(hz * 1.0035f) + sub)) * e;
    }
}

// Runs a biquad over one period of a loop as if it had been playing forever.
void CircularFilter(Buffer& loop, const Engine::Audio::BiquadCoefficients& c) {
    Engine::Audio::BiquadState state;
    for (float s : loop) {
        state.Process(c, s);
    }
    for (float& s : loop) {
        s = state.Process(c, s);
    }
}

} // namespace

std::size_t MusicLoopFrames() {
    return kLoopFrames;
}

float MusicLoopSeconds() {
    return static_cast<float>(kLoopFrames) / S::kRate;
}

Take MakeMusicLoop() {
    const float barSeconds = static_cast<float>(kFramesPerBeat * kBeatsPerBar) / S::kRate;
    Take music;
    music.Resize(kLoopFrames + S::FramesOf(4.0f));

    // Each instrument is laid over the whole loop in turn, with only its own
    // notes kept: all of them at once would take as much memory as the loop.
    {
        NoteCache bass;
        auto bassNote = [&](int midi) -> const Buffer& {
            return bass.Get(midi, [midi] {
                S::PluckParams p{0.22f, 0.25f, 0.22f, static_cast<std::uint64_t>(midi) * 7919u};
                Buffer b = S::Pluck(S::NoteHz(static_cast<float>(midi)), 1.6f, p);
                S::LowPass(b, 1200.0f);
                S::FadeOut(b, 0.3f);
                return b;
            });
        };
        // Root on the first beat, fifth on the third, a soft pickup before the next bar.
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& chord = kChords[static_cast<std::size_t>(bar)];
            S::MixPanned(music, bassNote(chord.root), At(bar, 0.0f), 0.5f, 0.0f);
            S::MixPanned(music, bassNote(chord.root + 7), At(bar, 2.0f), 0.33f, 0.0f);
            S::MixPanned(music, bassNote(chord.root + 12), At(bar, 3.5f), 0.18f, 0.0f);
        }
    }

    // Pad: each bar's chord held for the bar.
    for (int bar = 0; bar < kBars; ++bar) {
        for (int tone : kChords[static_cast<std::size_t>(bar)].tones) {
            MixPadNote(music, tone, barSeconds, At(bar, 0.0f), 0.035f);
        }
    }

    {
        NoteCache marimba;
        auto marimbaNote = [&](int midi) -> const Buffer& {
            return marimba.Get(midi, [midi] {
                return S::Strike(S::NoteHz(static_cast<float>(midi)), S::MarimbaModes(), 1.0f, 0.3f);
            });
        };
        // Arpeggio in eighths over the chord an octave up, gently swaying across the field.
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& chord = kChords[static_cast<std::size_t>(bar)];
            const bool full = bar >= 4;
            const std::array<int, 5> arp{chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                                         chord.tones[3] + 12, chord.tones[0] + 24};
            const std::array<int, 8> pattern = bar < 8 ? std::array<int, 8>{0, 2, 1, 3, 2, 4, 3, 1}
                                                       : std::array<int, 8>{0, 1, 2, 4, 3, 2, 1, 2};
            for (int step = 0; step < 8; ++step) {
                const float beat = 0.5f * static_cast<float>(step);
                const float gain = (step % 2 == 0 ? 0.22f : 0.14f) * (full ? 1.0f : 0.85f);
                const float pan = 0.35f * std::sin(static_cast<float>(step) * 0.8f);
                S::MixPanned(
                    music,
                    marimbaNote(arp[static_cast<std::size_t>(pattern[static_cast<std::size_t>(step)])]),
                    At(bar, beat), gain, pan);
            }
        }
    }

    {
        // Percussion hits are made once and reused: shaker on the off-beats
        // throughout, knock and kick once the tune answers.
        const Buffer kick = S::Chirp(85.0f, 45.0f, 0.3f, 0.11f, 0.1f);
        const Buffer knock = S::Strike(980.0f, S::WoodBlockModes(), 0.12f, 0.55f);
        std::array<Buffer, 4> shakers;
        for (std::size_t i = 0; i < shakers.size(); ++i) {
            shakers[i] = S::NoiseBurst(0.09f, 0.006f, 0.022f, 4000.0f, 9000.0f, 100 + i);
        }
        for (int bar = 0; bar < kBars; ++bar) {
            for (int step = 0; step < 8; ++step) {
                const float gain = step % 2 == 1 ? 0.07f : 0.035f;
                S::MixPanned(music, shakers[static_cast<std::size_t>((bar + step) % 4)], At(bar, 0.5f * step),
                             gain, 0.4f);
            }
            if (bar >= 4) {
                S::MixPanned(music, kick, At(bar, 0.0f), 0.3f, 0.0f);
                if (bar % 2 == 1) {
                    S::MixPanned(music, kick, At(bar, 2.5f), 0.18f, 0.0f);
                }
                S::MixPanned(music, knock, At(bar, 1.0f), 0.08f, -0.35f);
                S::MixPanned(music, knock, At(bar, 3.0f), 0.08f, -0.35f);
            }
        }
    }

    {
        NoteCache kalimba;
        for (const MelodyNote& note : kMelody) {
            const Buffer& k = kalimba.Get(note.midi, [midi = note.midi] {
                Buffer b = S::Strike(S::NoteHz(static_cast<float>(midi)), S::KalimbaModes(), 1.6f, 0.4f);
                S::LowPass(b, 5000.0f);
                return b;
            });
            S::MixPanned(music, k, At(note.bar, note.beat), 0.3f, 0.1f);
        }
    }

    // Fold everything that rings past the end back onto the start.
    for (std::size_t i = kLoopFrames; i < music.left.size(); ++i) {
        music.left[i - kLoopFrames] += music.left[i];
        music.right[i - kLoopFrames] += music.right[i];
    }
    music.left.resize(kLoopFrames);
    music.right.resize(kLoopFrames);

    // The room runs in place: a second loop-long buffer would double the
    // memory the music takes while it is made.
    S::ReverbParams room{0.7f, 0.55f, 0.3f, 1.0f, 0.9f};
    S::ApplyReverbInPlace(music, room, true);
    const auto tone = Engine::Audio::BiquadCoefficients::LowPass(7500.0f, 0.7071f, S::kRate);
    CircularFilter(music.left, tone);
    CircularFilter(music.right, tone);
    return music;
}

} // namespace Tolvane::Scripts::Content::Audio
