#pragma once

// Haptics: vibration feedback for game events.

#include "game/presentation/haptics/Vibrator.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts {

// Vibration feedback, one module for the whole program. It turns the game's
// kinds of vibration into the platform's vibrator calls, choosing the effect
// API on Android above API level 25 and the plain calls below it.
class Haptics {
public:
    Haptics() = delete;

    // The vibrator the module talks to; a DesktopVibrator until one is set.
    // Setting one also forgets an earlier Init.
    static void SetVibrator(std::shared_ptr<Vibrator> vibrator);
    static Vibrator& CurrentVibrator();

    // Once: on a phone reaches the vibrator service. Later calls do nothing.
    static void Init();
    static bool IsInitialized();

    static void Vibrate();
    static void Vibrate(long milliseconds);
    static void Vibrate(const std::vector<long>& pattern, int repeat);
    // One shot of 50 ms.
    static void VibratePop();
    // One shot of 100 ms.
    static void VibratePeek();
    // Off, on, off, on: 0, 50, 50, 50 ms, no repeat.
    static void VibrateNope();
    static void Cancel();
    // False off a phone.
    static bool HasVibrator();
    // 0 off Android; else the two digits after "API-" in the OS description.
    static int AndroidVersion();
};

} // namespace Tolvane::Scripts
