/*
 * Forwards vibration requests to one vibrator shared by the whole process, choosing between two
 * families of calls by Android API level. The vibrator and the init flag are function-local
 * statics, created on first use. Requests do not check the flag, so on a phone Init has to run
 * before them, and again after SetVibrator.
 */
#include "game/presentation/haptics/Haptics.h"

#include <cctype>
#include <string>

namespace Tolvane::Scripts {

namespace {

std::shared_ptr<Vibrator>& Current() {
    static std::shared_ptr<Vibrator> vibrator = std::make_shared<DesktopVibrator>();
    return vibrator;
}

bool& Initialized() {
    static bool initialized = false;
    return initialized;
}

constexpr int kEffectsFromApi = 26;
constexpr int kDefaultAmplitude = -1;

} // namespace

void Haptics::SetVibrator(std::shared_ptr<Vibrator> vibrator) {
    // A null argument falls back to the desktop vibrator, so CurrentVibrator can dereference
    // without a check.
    Current() = vibrator ? std::move(vibrator) : std::make_shared<DesktopVibrator>();
    Initialized() = false;
}

Vibrator& Haptics::CurrentVibrator() {
    return *Current();
}

void Haptics::Init() {
    if (Initialized()) {
        return;
    }
    if (CurrentVibrator().IsMobile()) {
        CurrentVibrator().Connect(AndroidVersion() >= kEffectsFromApi);
    }
    // Set off a phone as well, where there is nothing to connect.
    Initialized() = true;
}

bool Haptics::IsInitialized() {
    return Initialized();
}

// Off a phone the desktop vibrator receives the calls and does nothing with them.
void Haptics::Vibrate() {
    CurrentVibrator().VibrateDefault();
}

void Haptics::Vibrate(long milliseconds) {
    if (AndroidVersion() >= kEffectsFromApi) {
        CurrentVibrator().VibrateOneShot(milliseconds, kDefaultAmplitude);
    } else {
        CurrentVibrator().Vibrate(milliseconds);
    }
}

void Haptics::Vibrate(const std::vector<long>& pattern, int repeat) {
    if (AndroidVersion() >= kEffectsFromApi) {
        CurrentVibrator().VibrateWaveform(pattern, repeat);
    } else {
        CurrentVibrator().VibratePattern(pattern, repeat);
    }
}

void Haptics::VibratePop() {
    Vibrate(50);
}

void Haptics::VibratePeek() {
    Vibrate(100);
}

void Haptics::VibrateNope() {
    Vibrate(std::vector<long>{0, 50, 50, 50}, -1);
}

void Haptics::Cancel() {
    CurrentVibrator().Cancel();
}

bool Haptics::HasVibrator() {
    return CurrentVibrator().IsMobile() && CurrentVibrator().HasVibrator();
}

int Haptics::AndroidVersion() {
    const Vibrator& vibrator = CurrentVibrator();
    if (!vibrator.IsMobile()) {
        return 0;
    }
    const std::string os = vibrator.OperatingSystem();
    // In "Android OS 13 / API-33 (TP1A/123)" the marker starts at 16, so the digits are read at 20
    // and 21. A level with one digit, or text ending too soon, gives 0 and so selects the plain
    // calls.
    const auto at = os.find("API-");
    if (at == std::string::npos || at + 6 > os.size() ||
        !std::isdigit(static_cast<unsigned char>(os[at + 4])) ||
        !std::isdigit(static_cast<unsigned char>(os[at + 5]))) {
        return 0;
    }
    return std::stoi(os.substr(at + 4, 2));
}

} // namespace Tolvane::Scripts
