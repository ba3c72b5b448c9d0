// Recipes of the game's sound effects. One palette throughout: wooden knocks,
// soft mallets and kalimba tines, warm plucks, and noise that is always
// band-limited and rounded off, so nothing is harsh or shrill.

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
#include <initializer_list>

namespace Tolvane::Scripts::Content::Audio {

namespace {

namespace S = Engine::Audio::Synth;
using S::Buffer;
using S::Rng;

// Puts the sound in the left channel alone and leaves the right one as a new Take has it. The
// buffer comes in by value and is moved on, so a caller that passes a named buffer pays for one
// copy.
Take Mono(Buffer buffer) {
    Take take;
    take.left = std::move(buffer);
    return take;
}

// Adds a short room to a mono sound, giving a stereo take.
Take InRoom(const Buffer& dry, float size, float wet) {
    // Both channels start out the same, so whatever width the result has comes from the reverb.
    Take in;
    in.left = dry;
    in.right = dry;
    // The silence added here gives the reverb time to ring after the dry sound stops. A size of
    // 0.3 adds 0.7 seconds, and a larger room gets a longer tail.
    in.Resize(dry.size() + S::FramesOf(0.4f + size));
    S::ReverbParams params;
    params.size = size;
    params.damping = 0.6f;
    params.wet = wet;
    return S::ApplyReverb(in, params);
}

// Takes hardness before seconds, while Strike, Marimba and Kalimba take seconds first. Both are
// plain floats, so swapping them compiles without complaint and changes the sound.
Buffer Knock(float hz, float hardness, float seconds) {
    return S::Strike(hz, S::WoodBlockModes(), seconds, hardness);
}

// Pitch is a note number here, not a frequency as in Knock: 12 more is an octave up. Fractions of
// a note are accepted too.
Buffer Marimba(float midi, float seconds = 1.0f, float hardness = 0.35f) {
    return S::Strike(S::NoteHz(midi), S::MarimbaModes(), seconds, hardness);
}

Buffer Kalimba(float midi, float seconds = 1.2f, float hardness = 0.45f) {
    return S::Strike(S::NoteHz(midi), S::KalimbaModes(), seconds, hardness);
}

// Low body of an impact: a sine that drops in pitch.
Buffer Thump(float fromHz, float toHz, float seconds, float decay) {
    // The last argument is tied to the length, 0.4 of it, so a 0.3 second thump passes 0.12.
    // Changing the seconds of a thump therefore changes how its pitch moves as well.
    return S::Chirp(fromHz, toHz, seconds, decay, seconds * 0.4f);
}

// A scatter of small noise grains: crunch, rustle, crackle.
Buffer Grains(Rng& rng, int count, float spread, float grainDecay, float lowHz, float highHz, float gainLow,
              float gainHigh, bool earlyBias = true, bool pink = false) {
    // This is only a starting length. A late grain with the longest decay runs for 9.8 times
    // grainDecay, past the 8 allowed for here, and relies on MixAt to lengthen the buffer, as the
    // recipes that start from an empty one do.
    Buffer out = S::Silence(spread + grainDecay * 8.0f);
    for (int i = 0; i < count; ++i) {
        const float u = rng.Unit();
        // Squaring a number between 0 and 1 pulls it towards 0, so grains crowd at the start as in
        // an impact: a draw of 0.5 lands at a quarter of the spread. Without the bias they fall
        // evenly, as in a rustle.
        const float t = spread * (earlyBias ? u * u : u);
        const float decay = grainDecay * rng.Range(0.6f, 1.4f);
        // Each grain takes a fresh seed from the caller's generator, otherwise they would all be
        // the same piece of noise. The generator comes in by reference, so the caller's later
        // draws depend on how many grains were made.
        const Buffer grain = S::NoiseBurst(decay * 7.0f, 0.0004f, decay, lowHz, highHz, rng.Next(), pink);
        S::MixAt(out, grain, t, rng.Range(gainLow, gainHigh));
    }
    return out;
}

// A struck body of stone: damped inharmonic modes rung by a burst of noise.
Buffer StoneBody(Rng& rng, float baseHz, float seconds) {
    const Buffer exciter = S::NoiseBurst(0.006f, 0.0003f, 0.0015f, 100.0f, 6000.0f, rng.Next());
    Buffer body = S::Resonate(exciter, baseHz, S::StoneModes(), seconds);
    // How loudly the modes ring depends on the pitch and on the noise that excites them. Levelling
    // the body here lets callers set its share with a plain gain.
    S::Normalize(body, 1.0f);
    return body;
}

// Lays the parts over each other from frame 0, starting from an empty buffer that grows to the
// longest part. Pointers spare a copy of every buffer in the list; none may be null, and each must
// point to a buffer that lives until the call returns.
Buffer Mix(std::initializer_list<std::pair<const Buffer*, float>> parts) {
    Buffer out;
    for (const auto& [buffer, gain] : parts) {
        S::MixInto(out, *buffer, 0, gain);
    }
    return out;
}

// --- Interface -------------------------------------------------------------------

Take UIClick(int, std::uint64_t) {
    // Neither argument is used, so this click comes out the same each time. The high knock gives
    // the tick, and a quieter one at 620 Hz gives it some body.
    Buffer tick = Knock(1500.0f, 0.55f, 0.08f);
    Buffer body = Knock(620.0f, 0.3f, 0.08f);
    Buffer out = Mix({{&tick, 0.8f}, {&body, 0.35f}});
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

// Two tines rise by seven semitones, 76 to 83, the second 65 ms after the first, over a faint
// upward sweep. UIHide plays the same pair in reverse, so the two should be changed together.
Take UIShow(int, std::uint64_t seed) {
    Buffer out;
    S::MixAt(out, Kalimba(76, 0.7f), 0.0f, 0.7f);
    S::MixAt(out, Kalimba(83, 0.8f), 0.065f, 0.6f);
    S::MixAt(out, S::Swoosh(0.22f, 700.0f, 2600.0f, 0.25f, 0.7f, seed), 0.0f, 0.12f);
    S::LowPass(out, 6500.0f);
    return Mono(out);
}

// Mirrors UIShow: the notes fall, the sweep runs from 2600 down to 700 Hz, and softer strikes with
// a lower cut-off make closing less prominent than opening.
Take UIHide(int, std::uint64_t seed) {
    Buffer out;
    S::MixAt(out, Kalimba(83, 0.6f, 0.35f), 0.0f, 0.5f);
    S::MixAt(out, Kalimba(76, 0.7f, 0.35f), 0.065f, 0.6f);
    S::MixAt(out, S::Swoosh(0.22f, 2600.0f, 700.0f, 0.25f, 0.3f, seed), 0.0f, 0.12f);
    S::LowPass(out, 5500.0f);
    return Mono(out);
}

Take UIPop(int variation, std::uint64_t seed) {
    // The remainder keeps the index inside the three factors for any variation from 0 up; a
    // negative one would not be caught. Variation 2 gives 1.26, so the chirp runs from about 416
    // to 1235 Hz.
    const float k = std::array{1.0f, 1.12f, 1.26f}[static_cast<std::size_t>(variation % 3)];
    Buffer bloop = S::Chirp(330.0f * k, 980.0f * k, 0.12f, 0.028f, 0.035f);
    Buffer click = S::NoiseBurst(0.01f, 0.0003f, 0.0015f, 1500.0f, 5000.0f, seed);
    Buffer out = Mix({{&bloop, 1.0f}, {&click, 0.15f}});
    return Mono(out);
}

Take NotificationShow(int, std::uint64_t) {
    Buffer out;
    S::MixAt(out, Kalimba(81, 1.1f), 0.0f, 0.6f);
    S::MixAt(out, Kalimba(88, 1.2f), 0.11f, 0.55f);
    S::FmParams bell{3.5f, 1.2f, 0.08f, 0.002f, 0.5f};
    // The bell sounds an octave above the second tine and starts with it. At a gain of 0.05 it
    // only brightens that note and is not heard as a third one.
    S::MixAt(out, S::Fm(S::NoteHz(100), 0.6f, bell), 0.11f, 0.05f);
    S::LowPass(out, 7000.0f);
    return InRoom(out, 0.3f, 0.18f);
}

Take SliderPluck(int, std::uint64_t seed) {
    S::PluckParams p{0.35f, 0.15f, 0.3f, seed};
    Buffer out = S::Pluck(S::NoteHz(72), 0.45f, p);
    // Fades the end of the pluck, so a string that is still sounding at 0.45 seconds does not stop
    // with a click.
    S::FadeOut(out, 0.1f);
    return Mono(out);
}

// A rise of five semitones, 79 to 84, with a quiet tine at 91 that starts together with the second
// note and colours it. Duplicate uses a falling pair instead.
Take PositiveAction(int, std::uint64_t) {
    Buffer out;
    S::MixAt(out, Marimba(79, 0.8f, 0.45f), 0.0f, 0.7f);
    S::MixAt(out, Marimba(84, 1.0f, 0.45f), 0.085f, 0.8f);
    S::MixAt(out, Kalimba(91, 0.9f), 0.085f, 0.12f);
    return InRoom(out, 0.3f, 0.15f);
}

// A soft "nope": two low, slightly buzzy notes that fall, rounded off by a low-pass.
Take NegativeAction(int, std::uint64_t) {
    Buffer out = S::Silence(0.34f);
    S::Oscillator a;
    // The second oscillator starts at another point of its cycle and runs 0.3 percent sharp, about
    // 0.6 Hz at 196 Hz, so the two drift slowly against each other.
    S::Oscillator b(0.3f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        const bool first = t < 0.13f;
        const float hz = first ? 196.0f : 164.8f;
        // Time restarts at 0.13 seconds, so the second note gets an attack of its own. The
        // oscillators are not restarted: only their frequency changes, and the wave runs on
        // without a jump.
        const float local = first ? t : t - 0.13f;
        const float env = first ? S::Swell(local, 0.13f, 0.12f) : S::Percussive(local, 0.006f, 0.07f);
        const float tone = 0.6f * a.Triangle(hz) + 0.4f * b.Square(hz * 1.003f, 0.35f);
        // A slow flutter gives the buzz without any edge.
        const float flutter = 0.8f + 0.2f * std::sin(S::kTwoPi * 32.0f * t);
        out[i] = tone * env * flutter;
    }
    // Two low-passes in a row fall off more steeply than one, which takes the edge off the square
    // wave.
    S::LowPass(out, 900.0f);
    S::LowPass(out, 1600.0f);
    return Mono(out);
}

Take LevelComplete(int, std::uint64_t seed) {
    Take take;
    // The last note to end is the tine that starts at 0.59 seconds and runs for 1.8, so about 0.8
    // of the 3.2 seconds are left for the reverb to die away in.
    take.Resize(S::FramesOf(3.2f));
    const std::array<float, 4> arpeggio{72, 76, 79, 84};
    const std::array<float, 4> pans{-0.4f, -0.15f, 0.15f, 0.4f};
    for (std::size_t i = 0; i < arpeggio.size(); ++i) {
        // MixPanned takes its start in frames, while MixAt takes seconds, hence the conversion.
        S::MixPanned(take, Marimba(arpeggio[i], 1.0f, 0.45f), S::FramesOf(0.11f * static_cast<float>(i)),
                     0.55f, pans[i]);
    }
    const std::size_t chord = S::FramesOf(0.5f);
    for (float note : {72.0f, 76.0f, 79.0f}) {
        // The pan follows the pitch: 72 goes to -0.4, 76 to the centre and 79 to 0.3, so the chord
        // spreads from left to right.
        S::MixPanned(take, Marimba(note, 1.6f, 0.3f), chord, 0.4f, (note - 76.0f) / 10.0f);
    }
    S::MixPanned(take, Kalimba(88, 1.8f), chord, 0.35f, 0.2f);
    S::MixPanned(take, Kalimba(91, 1.8f), chord + S::FramesOf(0.09f), 0.25f, -0.2f);
    S::PluckParams bass{0.25f, 0.4f, 0.25f, seed};
    S::MixPanned(take, S::Pluck(S::NoteHz(48), 1.8f, bass), chord, 0.5f, 0.0f);
    // A few sparkles rising above the chord.
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        // Relies on Int leaving out its upper bound, so the index stays within 0 to 3. If a note
        // is added to the array, the bound must grow with it.
        const float midi = std::array{96.0f, 100.0f, 103.0f, 108.0f}[static_cast<std::size_t>(rng.Int(0, 4))];
        S::FmParams bell{3.5f, 0.8f, 0.06f, 0.002f, 0.35f};
        S::MixPanned(take, S::Fm(S::NoteHz(midi), 0.5f, bell),
                     chord + S::FramesOf(0.12f * static_cast<float>(i)), 0.05f, rng.Bipolar() * 0.7f);
    }
    S::ReverbParams room{0.55f, 0.55f, 0.22f, 1.0f, 1.0f};
    return S::ApplyReverb(take, room);
}

// --- Pistons and mechanisms -----------------------------------------------------

Take PistonOut(int, std::uint64_t seed) {
    Buffer thump = Thump(130.0f, 55.0f, 0.3f, 0.07f);
    Buffer clack = Knock(330.0f, 0.65f, 0.2f);
    Buffer chk = S::NoiseBurst(0.06f, 0.0005f, 0.008f, 700.0f, 3500.0f, seed);
    // The steam uses seed + 1 because the same seed would give both bursts the same underlying
    // noise. It comes in 15 ms late, behind the clack.
    Buffer steam = S::NoiseBurst(0.42f, 0.02f, 0.09f, 2200.0f, 6500.0f, seed + 1, true);
    Buffer out = Mix({{&thump, 0.9f}, {&clack, 0.45f}, {&chk, 0.35f}});
    S::MixAt(out, steam, 0.015f, 0.12f);
    S::LowPass(out, 8000.0f);
    return Mono(out);
}

// The return stroke is lower, shorter and has no steam; the knock is struck harder than in
// PistonOut and carries more of the sound.
Take PistonIn(int, std::uint64_t seed) {
    Buffer clack = Knock(250.0f, 0.75f, 0.18f);
    Buffer thump = Thump(100.0f, 50.0f, 0.22f, 0.05f);
    Buffer tick = S::NoiseBurst(0.03f, 0.0003f, 0.004f, 1200.0f, 5000.0f, seed);
    Buffer out = Mix({{&clack, 0.6f}, {&thump, 0.7f}, {&tick, 0.25f}});
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

// Cogs clicking round a quarter turn, then settling with a knock.
Take Rotator(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out;
    // Odd variations have six clicks and even ones five, so the takes differ in rhythm as well as
    // in pitch.
    const int clicks = 5 + variation % 2;
    for (int i = 0; i < clicks; ++i) {
        const float t = 0.055f * static_cast<float>(i) + rng.Range(-0.004f, 0.004f);
        S::MixAt(out, Knock(rng.Range(950.0f, 1150.0f), 0.75f, 0.05f), t,
                 0.45f - 0.04f * static_cast<float>(i));
    }
    // Falls on the beat after the last click: 0.275 seconds after five of them, 0.33 after six.
    // The pitch goes up by 20 Hz for each variation.
    S::MixAt(out, Knock(210.0f + 20.0f * static_cast<float>(variation), 0.5f, 0.2f),
             0.055f * static_cast<float>(clicks), 0.6f);
    Buffer whirr = S::Silence(0.32f);
    S::Oscillator osc;
    for (std::size_t i = 0; i < whirr.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // The pitch creeps up from 70 to about 78 Hz under the clicks. The swell is given the same
        // 0.32 seconds as the buffer, so these two numbers must change together.
        whirr[i] = osc.Triangle(70.0f + 25.0f * t) * S::Swell(t, 0.32f, 0.3f);
    }
    S::MixInto(out, whirr, 0, 0.15f);
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

// Two knocks make the sound of a bolt: the first at the base pitch, the second at 0.8 of it and up
// to 10 ms off the beat. For variation 0 these are 1150 and 920 Hz.
Take LockSound(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out;
    const float base = 1150.0f + 120.0f * static_cast<float>(variation);
    S::MixAt(out, Knock(base, 0.8f, 0.06f), 0.0f, 0.6f);
    Buffer metal = S::Strike(base * 2.1f, S::MetalModes(), 0.12f, 0.8f);
    // Metal modes ring for long, so the fade covers two thirds of this 0.12 second strike to stop
    // it without a click.
    S::FadeOut(metal, 0.08f);
    S::MixAt(out, metal, 0.0f, 0.12f);
    S::MixAt(out, Knock(base * 0.8f, 0.7f, 0.08f), 0.065f + rng.Range(0.0f, 0.01f), 0.7f);
    // The thump sits at 0.065 without the random shift, so it lands with the second knock or just
    // ahead of it.
    S::MixAt(out, Thump(160.0f, 90.0f, 0.1f, 0.025f), 0.065f, 0.4f);
    S::LowPass(out, 8000.0f);
    return Mono(out);
}

// The metal ring lasts longest and sets the length of 0.7 seconds; the wood, thump and rattle
// shape the first 0.3. The seed changes nothing but the rattle.
Take MinecartHit(int, std::uint64_t seed) {
    Buffer metal = S::Strike(310.0f, S::MetalModes(), 0.7f, 0.6f);
    Buffer wood = Knock(170.0f, 0.55f, 0.25f);
    Buffer thump = Thump(110.0f, 50.0f, 0.3f, 0.07f);
    Buffer rattle = S::NoiseBurst(0.2f, 0.001f, 0.04f, 900.0f, 4000.0f, seed);
    Buffer out = Mix({{&metal, 0.35f}, {&wood, 0.55f}, {&thump, 0.8f}, {&rattle, 0.15f}});
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

// --- Ground and materials -------------------------------------------------------

Take Stone(int, std::uint64_t seed) {
    Rng rng(seed);
    // The pitch is drawn before StoneBody draws the seed of its exciter. Every draw moves the
    // generator on, so adding, removing or reordering one changes all the draws that follow and
    // with them the sound of each take.
    Buffer body = StoneBody(rng, rng.Range(170.0f, 260.0f), 0.25f);
    Buffer grit = S::NoiseBurst(0.14f, 0.0005f, 0.022f, 250.0f, 2800.0f, rng.Next());
    Buffer low = Thump(rng.Range(85.0f, 100.0f), 55.0f, 0.16f, 0.04f);
    Buffer out = Mix({{&body, 0.7f}, {&grit, 0.45f}, {&low, 0.55f}});
    S::LowPass(out, 5500.0f);
    return Mono(out);
}

// Lighter than Stone: a body more than an octave higher, half as long, and no thump below it.
Take StoneStep(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer body = StoneBody(rng, rng.Range(420.0f, 600.0f), 0.12f);
    Buffer tap = S::NoiseBurst(0.08f, 0.0004f, 0.012f, 900.0f, 6000.0f, rng.Next());
    Buffer out = Mix({{&body, 0.6f}, {&tap, 0.5f}});
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

Take Gravel(int, std::uint64_t seed) {
    Rng rng(seed);
    // Keeps the early bias that Grains has by default, so the bits bunch up at the start and thin
    // out like a handful thrown down.
    Buffer out = Grains(rng, rng.Int(11, 17), 0.14f, 0.005f, 900.0f, 5200.0f, 0.3f, 1.0f);
    Buffer low = Thump(90.0f, 60.0f, 0.12f, 0.03f);
    S::MixInto(out, low, 0, 0.35f);
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

Take Grass(int, std::uint64_t seed) {
    Rng rng(seed);
    // The two flags turn the early bias off and pink noise on. The grains spread evenly over 0.18
    // seconds and sound like a rustle, not a hit.
    Buffer out = Grains(rng, rng.Int(8, 12), 0.18f, 0.016f, 1400.0f, 7000.0f, 0.3f, 0.9f, false, true);
    Buffer soft = S::Swoosh(0.22f, 2500.0f, 3500.0f, 0.0f, 0.3f, rng.Next());
    S::MixInto(out, soft, 0, 0.5f);
    S::LowPass(out, 6500.0f);
    return Mono(out);
}

Take GrassStep(int, std::uint64_t seed) {
    Rng rng(seed);
    // Fewer grains than Grass in less than half the time, biased to the start, so that with the
    // small thump below they read as one footfall.
    Buffer out = Grains(rng, rng.Int(4, 7), 0.08f, 0.014f, 1200.0f, 6000.0f, 0.4f, 1.0f, true, true);
    S::MixInto(out, Thump(100.0f, 70.0f, 0.08f, 0.02f), 0, 0.3f);
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

// Four layers share the work: a low knock for the pitch, a higher one for the grain of the wood, a
// thump for weight, and a short burst of noise for the moment of contact.
Take Wood(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer knock = Knock(rng.Range(165.0f, 235.0f), rng.Range(0.4f, 0.6f), 0.3f);
    Buffer upper = Knock(rng.Range(520.0f, 640.0f), 0.5f, 0.12f);
    Buffer low = Thump(115.0f, 75.0f, 0.2f, 0.05f);
    Buffer contact = S::NoiseBurst(0.04f, 0.0004f, 0.006f, 600.0f, 4000.0f, rng.Next());
    Buffer out = Mix({{&knock, 0.8f}, {&upper, 0.25f}, {&low, 0.35f}, {&contact, 0.2f}});
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

Take WoodStep(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer knock = Knock(rng.Range(140.0f, 185.0f), 0.35f, 0.2f);
    // Despite its name this is another short knock, mixed in quietly to give the step a little
    // top.
    Buffer creak = Knock(rng.Range(700.0f, 820.0f), 0.4f, 0.06f);
    Buffer out = Mix({{&knock, 0.8f}, {&creak, 0.15f}});
    S::LowPass(out, 5000.0f);
    return Mono(out);
}

Take Sand(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out =
        S::Swoosh(0.26f, rng.Range(1300.0f, 1700.0f), rng.Range(700.0f, 900.0f), 0.05f, 0.2f, rng.Next());
    // The number of grains is fixed at 14 here and they stay quiet, so the takes differ mainly in
    // the sweep and in where the grains fall.
    Buffer grains = Grains(rng, 14, 0.2f, 0.006f, 1500.0f, 5000.0f, 0.1f, 0.35f, false);
    S::MixInto(out, grains, 0, 0.6f);
    S::LowPass(out, 4500.0f);
    return Mono(out);
}

Take Cloth(int variation, std::uint64_t seed) {
    Rng rng(seed);
    // Even variations sweep up and odd ones down, which keeps neighbouring takes from sounding
    // alike.
    const bool up = variation % 2 == 0;
    Buffer out = S::Swoosh(rng.Range(0.18f, 0.26f), up ? 800.0f : 2200.0f, up ? 2200.0f : 800.0f, 0.15f,
                           rng.Range(0.3f, 0.5f), rng.Next());
    S::MixInto(out, Grains(rng, 5, 0.15f, 0.01f, 1500.0f, 4500.0f, 0.05f, 0.15f, false, true), 0, 1.0f);
    S::LowPass(out, 5000.0f);
    return Mono(out);
}

// Stone dragged over stone: a rough, jittering band of noise with a low rumble.
Take StoneSlide(int variation, std::uint64_t seed) {
    Rng rng(seed);
    const float length = 0.65f + 0.08f * static_cast<float>(variation);
    Buffer out = S::Silence(length);
    S::PinkNoise noise(rng.Next());
    S::BrownNoise rumble(rng.Next());
    S::Svf band;
    // Turns the stepwise jitter set in the loop into slopes. Used raw, each new value would be a
    // jump in level and would click.
    S::OnePole jitterSmooth(40.0f);
    float jitter = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // Picks a new roughness every 240 samples. This is counted in samples, not in seconds, so
        // a different kRate would change the texture.
        if (i % 240 == 0) {
            jitter = rng.Range(0.3f, 1.0f);
        }
        // The sine is in radians, so the centre moves slowly: from 520 Hz up to 640 at about 0.31
        // seconds, and back to 520 at about 0.63, near the end of the shortest take.
        const float grit =
            band.Process(noise.Next() * 3.0f, 520.0f + 120.0f * std::sin(5.0f * t), 0.35f).band;
        out[i] = (grit * jitterSmooth.LowPass(jitter) + 0.25f * rumble.Next()) * S::Swell(t, length, 0.25f);
    }
    // The stone comes to rest with a knock. It starts 0.12 seconds before the end and lasts 0.2,
    // so it makes the sound 0.08 seconds longer than the slide itself.
    S::MixAt(out, StoneBody(rng, 190.0f, 0.2f), length - 0.12f, 0.35f);
    S::LowPass(out, 3500.0f);
    // Brown noise wanders away from zero, and a low-pass lets that offset through, so it has to be
    // taken out separately.
    S::RemoveDc(out);
    return Mono(out);
}

// The variation moves the pitch in steps of 55 Hz: 420, 475, 530. The seed reaches only the
// contact noise, so the ring itself depends on the variation alone.
Take MetalHit(int variation, std::uint64_t seed) {
    Buffer ring = S::Strike(420.0f + 55.0f * static_cast<float>(variation), S::MetalModes(), 1.5f, 0.6f);
    Buffer knock = S::NoiseBurst(0.03f, 0.0003f, 0.004f, 1000.0f, 5000.0f, seed);
    Buffer out = Mix({{&ring, 0.8f}, {&knock, 0.2f}});
    S::LowPass(out, 6500.0f);
    return Mono(out);
}

Take GlassHit(int variation, std::uint64_t seed) {
    Buffer ring = S::Strike(1800.0f + 230.0f * static_cast<float>(variation), S::GlassModes(), 1.2f, 0.75f);
    Buffer tick = S::NoiseBurst(0.02f, 0.0002f, 0.002f, 3000.0f, 8000.0f, seed);
    Buffer out = Mix({{&ring, 0.8f}, {&tick, 0.15f}});
    // The cut-off is higher than in the other recipes because the ring starts at 1800 Hz and has
    // its partials above that.
    S::LowPass(out, 9000.0f);
    return InRoom(out, 0.25f, 0.12f);
}

// A drop into water: a bubble whose pitch rises, then a small splash.
Take SplashDrop(int variation, std::uint64_t seed) {
    Rng rng(seed);
    const float k = 1.0f + 0.12f * static_cast<float>(variation);
    Buffer out = S::Chirp(650.0f * k, 1600.0f * k, 0.1f, 0.03f, 0.04f);
    S::MixAt(out, S::NoiseBurst(0.3f, 0.003f, 0.06f, 700.0f, 5500.0f, rng.Next(), true), 0.01f, 0.45f);
    // A second, smaller bubble follows at 90 ms, higher and shorter than the first. Both are
    // scaled by k, so a variation keeps the interval between them.
    S::MixAt(out, S::Chirp(900.0f * k, 1900.0f * k, 0.06f, 0.018f, 0.03f), 0.09f, 0.35f);
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

Take LavaGround(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out = S::NoiseBurst(0.8f, 0.03f, 0.25f, 60.0f, 500.0f, rng.Next(), true);
    for (int i = 0; i < 6; ++i) {
        // The pitch is kept in a variable because the chirp uses it twice: each bubble rises to
        // 1.8 times its start, for instance from 200 to 360 Hz.
        const float hz = rng.Range(120.0f, 260.0f);
        // The latest bubble starts by 0.6 seconds and lasts 0.08, so it ends within the 0.8
        // seconds of the bed.
        S::MixAt(out, S::Chirp(hz, hz * 1.8f, 0.08f, 0.025f), rng.Range(0.02f, 0.6f), 0.4f);
    }
    S::LowPass(out, 2000.0f);
    return Mono(out);
}

// The chirp falls to 90 Hz while the quieter noise sweeps upwards; the opposite motion gives the
// wet, stretching feel. A variation raises only the start of the chirp.
Take Slime(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out = S::Chirp(230.0f + 25.0f * static_cast<float>(variation), 90.0f, 0.25f, 0.08f, 0.12f);
    S::MixInto(out, S::Swoosh(0.2f, 500.0f, 1400.0f, 0.6f, 0.3f, rng.Next()), 0, 0.3f);
    S::LowPass(out, 3000.0f);
    return Mono(out);
}

Take MelonPumpkin(int variation, std::uint64_t seed) {
    Rng rng(seed);
    // Calls Strike directly because the pitch is given in Hz, and Marimba would read it as a note
    // number.
    Buffer hollow = S::Strike(130.0f + 15.0f * static_cast<float>(variation), S::MarimbaModes(), 0.35f, 0.3f);
    S::FadeOut(hollow, 0.2f);
    Buffer squish = S::NoiseBurst(0.15f, 0.002f, 0.03f, 300.0f, 2000.0f, rng.Next(), true);
    Buffer out = Mix({{&hollow, 0.8f}, {&squish, 0.35f}});
    S::LowPass(out, 4000.0f);
    return Mono(out);
}

Take AmethystPlace(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Buffer body = StoneBody(rng, 400.0f, 0.15f);
    // Each variation is three semitones higher: notes 88, 91 and 94. The stone body below stays at
    // 400 Hz, so only the chime moves.
    Buffer chime =
        S::Strike(S::NoteHz(88.0f + 3.0f * static_cast<float>(variation)), S::GlassModes(), 1.0f, 0.6f);
    Buffer out = Mix({{&body, 0.5f}, {&chime, 0.35f}});
    S::LowPass(out, 8000.0f);
    return InRoom(out, 0.3f, 0.15f);
}

Take AmethystShimmer(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out;
    const std::array<float, 5> notes{88, 91, 93, 95, 100};
    for (int i = 0; i < 9; ++i) {
        const float midi = notes[static_cast<std::size_t>(rng.Int(0, 5))];
        // The strikes are 70 ms apart but ring for 0.9 seconds, so all nine overlap by the time
        // the last one starts at 0.56. The gain of 0.3 allows for that pile-up.
        S::MixAt(out, S::Strike(S::NoteHz(midi), S::GlassModes(), 0.9f, 0.5f), 0.07f * static_cast<float>(i),
                 0.3f);
    }
    S::LowPass(out, 8000.0f);
    return InRoom(out, 0.5f, 0.25f);
}

// --- Chests and rewards --------------------------------------------------------

Take ChestImpact(float weight, std::uint64_t seed) {
    // Weight runs from light near 0 to heavy at 1 and moves three things at once. At 1 the knock
    // is at 105 Hz, the thump decays over 0.12 and has a gain of 1.1; at 0.25 these are 135 Hz,
    // 0.075 and 0.425. The dust stays the same.
    Rng rng(seed);
    Buffer knock = Knock(105.0f + 40.0f * (1.0f - weight), 0.45f, 0.4f);
    Buffer thump = Thump(95.0f, 42.0f, 0.4f, 0.06f + 0.06f * weight);
    Buffer dust = S::NoiseBurst(0.3f, 0.003f, 0.06f, 300.0f, 3000.0f, rng.Next(), true);
    Buffer out = Mix({{&knock, 0.6f}, {&thump, 0.9f * weight + 0.2f}, {&dust, 0.2f}});
    S::LowPass(out, 5000.0f);
    return Mono(out);
}
// This and the next two fix the weight, so that each strength has the signature the recipe table
// needs.
Take ChestImpactHard(int, std::uint64_t seed) {
    return ChestImpact(1.0f, seed);
}
Take ChestImpactMedium(int, std::uint64_t seed) {
    return ChestImpact(0.6f, seed);
}
Take ChestImpactLight(int, std::uint64_t seed) {
    return ChestImpact(0.25f, seed);
}

Take ChestWoosh(int variation, std::uint64_t seed) {
    Buffer out = S::Swoosh(0.38f + 0.04f * static_cast<float>(variation), 300.0f,
                           1500.0f + 200.0f * variation, 0.3f, 0.6f, seed);
    S::LowPass(out, 4000.0f);
    return Mono(out);
}

Take ChestRattle(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out;
    const int clicks = rng.Int(3, 5);
    for (int i = 0; i < clicks; ++i) {
        // The random delay is at most 10 ms on a grid of 40 ms, so the clicks turn uneven but
        // never swap places.
        S::MixAt(out, Knock(rng.Range(480.0f, 700.0f), 0.6f, 0.06f),
                 0.04f * static_cast<float>(i) + rng.Range(0.0f, 0.01f), rng.Range(0.4f, 0.8f));
    }
    Buffer tinkle = S::Strike(rng.Range(1700.0f, 2100.0f), S::MetalModes(), 0.2f, 0.8f);
    S::FadeOut(tinkle, 0.15f);
    S::MixAt(out, tinkle, 0.02f, 0.1f);
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

Take ChestDust(int, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out = S::Swoosh(0.45f, rng.Range(1500.0f, 2000.0f), 600.0f, 0.0f, 0.15f, rng.Next());
    S::LowPass(out, 3000.0f);
    return Mono(out);
}

Take ChestSpin(int, std::uint64_t seed) {
    Buffer out = S::Swoosh(1.0f, 400.0f, 1200.0f, 0.3f, 0.5f, seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // The rate is itself multiplied by time, so the pulse speeds up twice as fast as the
        // formula suggests: from 2 turns a second at the start to 10 after one second. The gain
        // moves between 0.2 and 1.
        out[i] *= 0.6f + 0.4f * std::sin(S::kTwoPi * (2.0f + 4.0f * t) * t);
    }
    S::LowPass(out, 3500.0f);
    return Mono(out);
}

Take OpenChest(int variation, std::uint64_t seed) {
    Rng rng(seed);
    // The lid's creak: a low saw with a wandering pitch through a resonant band.
    const float length = 0.36f;
    Buffer creak = S::Silence(length);
    S::Oscillator saw;
    S::Svf band;
    float wobble = 0.0f;
    for (std::size_t i = 0; i < creak.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // A random walk with a leak: each sample adds a small step and takes back a thousandth of
        // the value. Without the leak the pitch could drift away for good.
        wobble += (rng.Bipolar() * 0.02f - wobble * 0.001f);
        const float hz = 95.0f + 30.0f * t / length + 12.0f * wobble;
        creak[i] = band.Process(saw.Saw(hz), 850.0f + 100.0f * static_cast<float>(variation), 0.7f).band *
                   S::Swell(t, length, 0.4f);
    }
    Buffer out;
    S::MixInto(out, creak, 0, 0.5f);
    // The lid knocks 40 ms before the creak ends, so the two run into each other without a gap.
    S::MixAt(out, Knock(260.0f, 0.5f, 0.15f), length - 0.04f, 0.4f);
    const std::array<float, 3> notes{84, 88, 91};
    S::MixAt(out, Kalimba(notes[static_cast<std::size_t>(variation % 3)], 0.9f), 0.12f, 0.3f);
    // Takes the next note of the chord an octave up, so the pair differs for each variation: 84
    // with 100, 88 with 103, 91 with 96.
    S::MixAt(out, Kalimba(notes[static_cast<std::size_t>((variation + 1) % 3)] + 12.0f, 0.8f), 0.2f, 0.2f);
    S::LowPass(out, 7000.0f);
    return InRoom(out, 0.3f, 0.12f);
}

Take RewardChestHide(int, std::uint64_t seed) {
    Buffer out = S::Swoosh(0.25f, 1800.0f, 500.0f, 0.2f, 0.5f, seed);
    // The knock lands at 0.2 seconds, while the last of the falling sweep is still sounding, and
    // closes the gesture.
    S::MixAt(out, Knock(240.0f, 0.5f, 0.15f), 0.2f, 0.8f);
    S::LowPass(out, 5000.0f);
    return Mono(out);
}

Take CollectableSpawn(int, std::uint64_t) {
    Buffer out;
    const std::array<float, 5> notes{77, 81, 84, 89, 93};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The notes climb 45 ms apart, much shorter than their 0.9 seconds, so the run turns into
        // a held chord.
        S::MixAt(out, Kalimba(notes[i], 0.9f), 0.045f * static_cast<float>(i), 0.45f);
    }
    return InRoom(out, 0.5f, 0.22f);
}

Take RisingShimmer(int, std::uint64_t seed) {
    Rng rng(seed);
    const float length = 2.2f;
    Take take;
    take.Resize(S::FramesOf(length));
    for (int voice = 0; voice < 6; ++voice) {
        S::Oscillator osc(rng.Unit());
        // There is one offset for each of the six voices, and the voice number is the index, so
        // the loop bound and the list must change together.
        const float base = S::NoteHz(84.0f + std::array{0.0f, 4.0f, 7.0f, 12.0f, 16.0f, 19.0f}[voice]);
        const float tremolo = rng.Range(5.0f, 9.0f);
        // Each line is as long as the take, so mixing it in does not change the length.
        Buffer line(take.Frames());
        for (std::size_t i = 0; i < line.size(); ++i) {
            const float t = static_cast<float>(i) / S::kRate;
            // Rises by one octave over the whole length, at an even pace to the ear: halfway
            // through, the factor is about 1.41, which is six semitones.
            const float rise = std::exp2(t / length);
            // The first factor builds up until about 1.69 seconds, and the second closes the sound
            // over the last 0.15, so the shimmer peaks late and still ends softly.
            const float env = std::min(1.0f, t / length * 1.3f) * std::min(1.0f, (length - t) / 0.15f);
            line[i] = osc.Sine(base * rise) * env * (0.7f + 0.3f * std::sin(S::kTwoPi * tremolo * t));
        }
        S::MixPanned(take, line, 0, 0.12f, rng.Bipolar() * 0.8f);
    }
    S::ReverbParams room{0.6f, 0.5f, 0.3f, 1.0f, 1.0f};
    return S::ApplyReverb(take, room);
}

Take RisingWhoosh(int, std::uint64_t seed) {
    Buffer out = S::Swoosh(1.0f, 200.0f, 3200.0f, 0.35f, 0.85f, seed);
    S::LowPass(out, 6000.0f);
    return Mono(out);
}

Take NewItem(int, std::uint64_t seed) {
    Take take;
    const std::array<float, 3> notes{84, 88, 91};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        S::MixPanned(take, Marimba(notes[i], 1.0f, 0.5f), S::FramesOf(0.08f * static_cast<float>(i)), 0.5f,
                     -0.3f + 0.3f * static_cast<float>(i));
    }
    for (float note : {84.0f, 88.0f, 91.0f, 96.0f}) {
        // The pan again follows the pitch, from -0.5 for note 84 to 0.5 for 96. The chord starts
        // at 0.3 seconds, once the three mallet notes have been struck.
        S::MixPanned(take, Kalimba(note, 1.5f), S::FramesOf(0.3f), 0.25f, (note - 90.0f) / 12.0f);
    }
    S::PluckParams bass{0.25f, 0.4f, 0.25f, seed};
    S::MixPanned(take, S::Pluck(S::NoteHz(60), 1.2f, bass), S::FramesOf(0.3f), 0.35f, 0.0f);
    // The take grows as parts are mixed in, so the room for the reverb is added after the last of
    // them. It must come before ApplyReverb, or the tail would have no silence to ring into.
    take.Resize(take.Frames() + S::FramesOf(0.8f));
    S::ReverbParams room{0.55f, 0.5f, 0.22f, 1.0f, 1.0f};
    return S::ApplyReverb(take, room);
}

Take Duplicate(int, std::uint64_t) {
    Buffer out;
    S::MixAt(out, Marimba(79, 0.8f, 0.4f), 0.0f, 0.6f);
    S::MixAt(out, Marimba(76, 1.0f, 0.4f), 0.1f, 0.6f);
    return InRoom(out, 0.4f, 0.15f);
}

// The bell and a harder tine start together, five semitones apart, and make one bright ping.
// Neither uses the seed or the variation.
Take EmeraldResource(int, std::uint64_t) {
    Buffer out;
    S::FmParams bell{3.5f, 1.0f, 0.05f, 0.001f, 0.25f};
    S::MixInto(out, S::Fm(S::NoteHz(96), 0.5f, bell), 0, 0.35f);
    S::MixAt(out, Kalimba(91, 0.6f, 0.6f), 0.0f, 0.5f);
    S::LowPass(out, 8000.0f);
    return Mono(out);
}

// --- Album, books, screens ------------------------------------------------------

Take PageFlip(int variation, std::uint64_t seed) {
    Rng rng(seed);
    const float length = 0.18f + 0.03f * static_cast<float>(variation);
    Buffer out = S::Swoosh(length, 1800.0f, 4200.0f, 0.1f, 0.6f, rng.Next());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // A flutter of 38 Hz moves the level between 0.3 and 1, which breaks the smooth sweep into
        // the flapping of paper.
        out[i] *= 0.65f + 0.35f * std::sin(S::kTwoPi * 38.0f * t);
    }
    // The page lands at 85 percent of the sweep, so the tick follows the length: 0.153 seconds for
    // variation 0.
    S::MixAt(out, S::NoiseBurst(0.03f, 0.0005f, 0.005f, 2000.0f, 6000.0f, rng.Next()), length * 0.85f, 0.3f);
    S::LowPass(out, 6500.0f);
    return Mono(out);
}

Take Album(int variation, std::uint64_t seed) {
    Take page = PageFlip(variation, seed);
    // The left channel holds the whole sound, because PageFlip returns its result through Mono. If
    // PageFlip were made stereo, this would drop the right side.
    Buffer out = page.left;
    // Mixed in after the low-pass of PageFlip, so the knock of the cover is not filtered.
    S::MixAt(out, Knock(190.0f + 20.0f * static_cast<float>(variation), 0.35f, 0.2f), 0.15f, 0.45f);
    return Mono(out);
}

Take BookDrop(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Buffer thump = Thump(125.0f, 55.0f, 0.3f, 0.06f);
    Buffer knock = Knock(150.0f + 15.0f * static_cast<float>(variation), 0.4f, 0.25f);
    Buffer paper = S::NoiseBurst(0.2f, 0.002f, 0.04f, 1000.0f, 5000.0f, rng.Next(), true);
    Buffer out = Mix({{&thump, 0.8f}, {&knock, 0.5f}, {&paper, 0.2f}});
    S::LowPass(out, 5000.0f);
    return Mono(out);
}

Take Note(int variation, std::uint64_t) {
    const std::array<float, 4> notes{72, 76, 79, 84};
    // The four variations walk up a chord, and a fifth would start again at 72. The seed plays no
    // part.
    return Mono(Marimba(notes[static_cast<std::size_t>(variation % 4)], 1.2f, 0.4f));
}

Take Games(int variation, std::uint64_t) {
    Buffer out;
    const float base = std::array{79.0f, 81.0f, 84.0f}[static_cast<std::size_t>(variation % 3)];
    S::MixAt(out, Kalimba(base, 0.8f), 0.0f, 0.5f);
    // The second note is always five semitones above the first, whichever base the variation
    // picks.
    S::MixAt(out, Kalimba(base + 5.0f, 0.9f), 0.07f, 0.45f);
    S::MixAt(out, Knock(900.0f, 0.5f, 0.05f), 0.0f, 0.25f);
    return InRoom(out, 0.3f, 0.12f);
}

Take TakeScreenshot(int, std::uint64_t seed) {
    Buffer out;
    S::MixAt(out, S::NoiseBurst(0.03f, 0.0003f, 0.004f, 2500.0f, 8000.0f, seed), 0.0f, 0.5f);
    S::MixAt(out, Knock(1300.0f, 0.7f, 0.05f), 0.0f, 0.4f);
    // The shutter closes 75 ms after it opens. The second click is duller, with lower noise and a
    // lower knock, and its own seed keeps it from repeating the first.
    S::MixAt(out, S::NoiseBurst(0.04f, 0.0003f, 0.006f, 1500.0f, 6000.0f, seed + 1), 0.075f, 0.45f);
    S::MixAt(out, Knock(800.0f, 0.6f, 0.08f), 0.075f, 0.4f);
    S::LowPass(out, 8000.0f);
    return Mono(out);
}

Take Firework(int variation, std::uint64_t seed) {
    Rng rng(seed);
    Take take;
    Buffer whistle = S::Silence(0.35f);
    S::Oscillator osc;
    for (std::size_t i = 0; i < whistle.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // The whistle climbs by 1.3 octaves, from 900 to about 2216 Hz, in 0.35 seconds. The burst
        // starts at that same time, so the three places that use 0.35 belong together.
        whistle[i] = osc.Sine(900.0f * std::exp2(1.3f * t / 0.35f)) * S::Swell(t, 0.35f, 0.8f);
    }
    S::MixPanned(take, whistle, 0, 0.12f, 0.0f);
    const std::size_t burst = S::FramesOf(0.35f);
    Buffer pop = S::NoiseBurst(0.5f, 0.002f, 0.08f, 100.0f, 2500.0f, rng.Next(), true);
    S::MixInto(pop, Thump(110.0f, 45.0f, 0.4f, 0.09f), 0, 0.8f);
    S::MixPanned(take, pop, burst, 0.7f, 0.0f);
    // Higher variations crackle more: 18, 22, then 26 sparks, scattered between 0.1 and 0.9
    // seconds after the burst.
    const int crackles = 18 + 4 * variation;
    for (int i = 0; i < crackles; ++i) {
        const Buffer c = S::NoiseBurst(0.02f, 0.0002f, 0.002f, 2000.0f, 7000.0f, rng.Next());
        S::MixPanned(take, c, burst + S::FramesOf(rng.Range(0.1f, 0.9f)), rng.Range(0.1f, 0.3f),
                     rng.Bipolar() * 0.8f);
    }
    // The length so far depends on where the last spark fell, so the tail is added relative to it
    // and not as a fixed total.
    take.Resize(take.Frames() + S::FramesOf(0.6f));
    S::ReverbParams room{0.7f, 0.5f, 0.3f, 1.0f, 1.0f};
    Take out = S::ApplyReverb(take, room);
    // Filtered after the reverb so that the tail is softened as well. The channels are filtered
    // one by one and need the same cut-off, or the image would lean to one side.
    S::LowPass(out.left, 6500.0f);
    S::LowPass(out.right, 6500.0f);
    return out;
}

// --- Trader, television, adverts --------------------------------------------------

// A voiced "hm" through two vowel formants with a gliding pitch.
Buffer Murmur(float seconds, float fromHz, float toHz, float f1, float f2, std::uint64_t seed) {
    Buffer out = S::Silence(seconds);
    S::Oscillator saw;
    S::Svf one;
    S::Svf two;
    Rng rng(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / S::kRate;
        // The pitch glides in a straight line between the two ends, with a vibrato of 2 Hz either
        // way, 5.5 times a second, to make it sound like a voice.
        const float hz = fromHz + (toHz - fromHz) * (t / seconds) + 2.0f * std::sin(S::kTwoPi * 5.5f * t);
        const float x = saw.Saw(hz);
        // The two bands run side by side on the same saw, each with its own filter because a
        // filter keeps state from sample to sample. The weaker second band sets the vowel's
        // colour.
        const float voice = one.Process(x, f1, 0.8f).band + 0.6f * two.Process(x, f2, 0.8f).band;
        out[i] = voice * S::Swell(t, seconds, 0.3f);
    }
    S::LowPass(out, 3000.0f);
    return out;
}

Take VillagerHaggle(int variation, std::uint64_t seed) {
    const float base = 135.0f + 12.0f * static_cast<float>(variation);
    Buffer out = Murmur(0.22f, base, base * 1.25f, 500.0f, 1100.0f, seed);
    // The answer starts 20 ms before the first syllable ends, so they join up. For variation 0 the
    // pitch rises from 135 to about 169 Hz, then falls from 162 to about 115, like a question and
    // a grumble.
    S::MixAt(out, Murmur(0.3f, base * 1.2f, base * 0.85f, 420.0f, 900.0f, seed + 1), 0.2f, 1.0f);
    return Mono(out);
}

Take TraderAppearing(int variation, std::uint64_t seed) {
    Buffer out = S::Swoosh(0.45f, 500.0f, 2500.0f, 0.3f, 0.7f, seed);
    // Both notes move up two semitones for each variation, which keeps them seven apart. They come
    // in near the end of the sweep, as if it had set them off.
    S::MixAt(out, Kalimba(84.0f + 2.0f * static_cast<float>(variation), 0.8f), 0.3f, 0.5f);
    S::MixAt(out, Kalimba(91.0f + 2.0f * static_cast<float>(variation), 0.9f), 0.38f, 0.4f);
    return InRoom(out, 0.4f, 0.2f);
}

// One murmur, longer than either syllable of VillagerHaggle and falling by only a tenth, so it
// sounds idle and not like speech.
Take TraderIdle(int variation, std::uint64_t seed) {
    const float base = 125.0f + 10.0f * static_cast<float>(variation);
    return Mono(Murmur(0.4f, base, base * 0.9f, 450.0f, 950.0f, seed));
}

Take RemoteTap(int, std::uint64_t seed) {
    Buffer out = Knock(2100.0f, 0.8f, 0.04f);
    S::MixInto(out, S::NoiseBurst(0.015f, 0.0002f, 0.002f, 2000.0f, 6000.0f, seed), 0, 0.3f);
    S::LowPass(out, 7000.0f);
    return Mono(out);
}

Take TVNoise(int, std::uint64_t seed) {
    // A decay of 100 seconds hardly shows within one second, so the burst stays level like steady
    // static, and the fade below is what ends it.
    Buffer out = S::NoiseBurst(1.0f, 0.02f, 100.0f, 300.0f, 6000.0f, seed);
    S::FadeOut(out, 0.05f);
    return Mono(out);
}

Take TVNoSignal(int, std::uint64_t) {
    Buffer out = S::Silence(1.0f);
    S::Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = osc.Sine(988.0f);
    }
    // A steady sine that starts or stops at full level clicks, so both ends get a short ramp.
    S::FadeIn(out, 0.01f);
    S::FadeOut(out, 0.02f);
    return Mono(out);
}

Take AdBreak(int which, std::uint64_t seed) {
    const std::array<std::array<float, 4>, 3> tunes{{{72, 76, 79, 84}, {77, 81, 84, 89}, {79, 76, 72, 79}}};
    Take take;
    for (std::size_t i = 0; i < 4; ++i) {
        // The tune number is used as it stands, without a remainder, so it must be 0, 1 or 2. The
        // three functions below pass just these.
        S::MixPanned(take, Marimba(tunes[static_cast<std::size_t>(which)][i], 0.9f, 0.45f),
                     S::FramesOf(0.14f * static_cast<float>(i)), 0.55f, -0.3f + 0.2f * static_cast<float>(i));
    }
    S::PluckParams bass{0.25f, 0.4f, 0.25f, seed};
    // The bass is two octaves below the tune's first note, so it follows if a tune is changed: 48,
    // 53 and 55 for the three tunes.
    S::MixPanned(take, S::Pluck(S::NoteHz(tunes[static_cast<std::size_t>(which)][0] - 24.0f), 1.0f, bass), 0,
                 0.4f, 0.0f);
    take.Resize(take.Frames() + S::FramesOf(0.5f));
    S::ReverbParams room{0.5f, 0.5f, 0.2f, 1.0f, 1.0f};
    return S::ApplyReverb(take, room);
}
Take AdBreak1(int, std::uint64_t seed) {
    return AdBreak(0, seed);
}
Take AdBreak2(int, std::uint64_t seed) {
    return AdBreak(1, seed);
}
Take AdBreak3(int, std::uint64_t seed) {
    return AdBreak(2, seed);
}

Take GasIgnite(int, std::uint64_t seed) {
    Buffer click = S::NoiseBurst(0.02f, 0.0002f, 0.002f, 2000.0f, 7000.0f, seed);
    Buffer whoomp = S::NoiseBurst(0.6f, 0.04f, 0.15f, 80.0f, 1200.0f, seed + 1, true);
    Buffer out = Mix({{&click, 0.3f}});
    // The burst of flame starts 20 ms after the click and takes 40 ms to swell, so the spark is
    // heard first.
    S::MixAt(out, whoomp, 0.02f, 0.9f);
    S::MixAt(out, Thump(90.0f, 50.0f, 0.4f, 0.1f), 0.02f, 0.4f);
    S::LowPass(out, 3000.0f);
    return Mono(out);
}

} // namespace

// The table is built on the first call and kept for the rest of the program, so callers can hold
// on to the reference. Each row gives the sound's name, its number of takes, a level and the
// function that makes it. Names need not match the functions, as AdBreak_1 shows. Recipes that
// pick notes by remainder repeat themselves if given more takes than they have notes: UIPop has
// three pitches, Note has four.
const std::vector<Recipe>& EffectRecipes() {
    // Sounds that the game plays from a group get several takes.
    static const std::vector<Recipe> recipes{
        {"UIClick", 1, 0.8f, UIClick},
        {"UIShow", 1, 0.8f, UIShow},
        {"UIHide", 1, 0.8f, UIHide},
        {"OpenChest", 3, 0.85f, OpenChest},
        {"LevelComplete", 1, 0.85f, LevelComplete},
        {"Album", 3, 0.85f, Album},
        {"PistonIn", 1, 0.9f, PistonIn},
        {"PistonOut", 1, 0.9f, PistonOut},
        {"Stone", 4, 0.9f, Stone},
        {"Gravel", 4, 0.9f, Gravel},
        {"StoneStep", 4, 0.9f, StoneStep},
        {"Grass", 4, 0.9f, Grass},
        {"Wood", 4, 0.9f, Wood},
        {"Sand", 4, 0.9f, Sand},
        {"Cloth", 4, 0.9f, Cloth},
        {"AmethystPlace", 3, 0.85f, AmethystPlace},
        {"Slime", 3, 0.85f, Slime},
        {"GrassStep", 4, 0.9f, GrassStep},
        {"VillagerHaggle", 3, 0.8f, VillagerHaggle},
        {"Games", 3, 0.8f, Games},
        {"StoneSlide", 3, 0.9f, StoneSlide},
        {"ChestImpactHard", 1, 0.9f, ChestImpactHard},
        {"ChestImpactMedium", 1, 0.85f, ChestImpactMedium},
        {"ChestImpactLight", 1, 0.8f, ChestImpactLight},
        {"ChestWoosh", 3, 0.8f, ChestWoosh},
        {"ChestDust", 3, 0.7f, ChestDust},
        {"ChestSpin", 1, 0.75f, ChestSpin},
        {"ChestRattle", 3, 0.8f, ChestRattle},
        {"CollectableSpawn", 1, 0.8f, CollectableSpawn},
        {"RisingShimmer", 1, 0.7f, RisingShimmer},
        {"RisingWhoosh", 1, 0.8f, RisingWhoosh},
        {"AmethystShimmer", 1, 0.75f, AmethystShimmer},
        {"MelonPumpkin", 3, 0.85f, MelonPumpkin},
        {"PageFlip", 3, 0.8f, PageFlip},
        {"Note", 4, 0.85f, Note},
        {"GlassHit", 3, 0.8f, GlassHit},
        {"LavaGround", 1, 0.85f, LavaGround},
        {"MetalHit", 3, 0.8f, MetalHit},
        {"SplashDrop", 3, 0.85f, SplashDrop},
        {"GasIgnite", 1, 0.85f, GasIgnite},
        {"UIPop", 3, 0.8f, UIPop},
        {"WoodStep", 4, 0.9f, WoodStep},
        {"TraderAppearing", 3, 0.8f, TraderAppearing},
        {"TraderIdle", 3, 0.75f, TraderIdle},
        {"RemoteTap", 1, 0.8f, RemoteTap},
        {"TVNoise", 1, 0.35f, TVNoise},
        {"TVNoSignal", 1, 0.3f, TVNoSignal},
        {"AdBreak_1", 1, 0.8f, AdBreak1},
        {"AdBreak_2", 1, 0.8f, AdBreak2},
        {"AdBreak_3", 1, 0.8f, AdBreak3},
        {"BookDrop", 3, 0.9f, BookDrop},
        {"EmeraldResource", 1, 0.75f, EmeraldResource},
        {"RewardChestHide", 1, 0.8f, RewardChestHide},
        {"PositiveAction", 1, 0.85f, PositiveAction},
        {"LockSound", 3, 0.85f, LockSound},
        {"NotificationShow", 1, 0.8f, NotificationShow},
        {"Rotator", 3, 0.85f, Rotator},
        {"MinecartHit", 1, 0.9f, MinecartHit},
        {"NegativeAction", 1, 0.75f, NegativeAction},
        {"SliderPluck", 1, 0.8f, SliderPluck},
        {"Firework", 3, 0.85f, Firework},
        {"Duplicate", 1, 0.8f, Duplicate},
        {"NewItem", 1, 0.85f, NewItem},
        {"TakeScreenshot", 1, 0.8f, TakeScreenshot},
    };
    return recipes;
}

} // namespace Tolvane::Scripts::Content::Audio
