#pragma once

// Vibrator: the platform's vibration service and its desktop form.

#include <string>
#include <vector>

namespace Tolvane::Scripts {

// The platform's vibrator service, call for call as the phone offers it. The
// Android runner supplies one that goes through the platform bridge; the
// desktop has DesktopVibrator.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Whether this is a phone at all.
    virtual bool IsMobile() const = 0;
    // The operating-system description, e.g. "Android OS 13 / API-33 (TP1A/123)".
    virtual std::string OperatingSystem() const = 0;
    // Reaches the services: activity, "vibrator" system service, application
    // context, and the VibrationEffect class when `withEffects`.
    virtual void Connect(bool withEffects) = 0;
    // vibrate(milliseconds)
    virtual void Vibrate(long milliseconds) = 0;
    // vibrate(VibrationEffect.createOneShot(milliseconds, amplitude))
    virtual void VibrateOneShot(long milliseconds, int amplitude) = 0;
    // vibrate(pattern, repeat)
    virtual void VibratePattern(const std::vector<long>& pattern, int repeat) = 0;
    // vibrate(VibrationEffect.createWaveform(pattern, repeat))
    virtual void VibrateWaveform(const std::vector<long>& pattern, int repeat) = 0;
    // The platform's default handheld vibration.
    virtual void VibrateDefault() = 0;
    virtual void Cancel() = 0;
    virtual bool HasVibrator() const = 0;
};

// The desktop has no vibrator: every call does nothing, but is remembered so
// that tests (and a debug overlay) can see what a phone would have done.
class DesktopVibrator final : public Vibrator {
public:
    struct Call {
        std::string name; // the call as listed above: "Vibrate", "VibrateOneShot", ...
        long milliseconds = 0;
        int amplitude = 0;
        std::vector<long> pattern;
        int repeat = 0;

        friend bool operator==(const Call&, const Call&) = default;
    };

    bool IsMobile() const override { return false; }
    std::string OperatingSystem() const override { return "Linux desktop"; }
    void Connect(bool) override { m_calls.push_back({"Connect"}); }
    void Vibrate(long milliseconds) override { m_calls.push_back({"Vibrate", milliseconds}); }
    void VibrateOneShot(long milliseconds, int amplitude) override {
        m_calls.push_back({"VibrateOneShot", milliseconds, amplitude});
    }
    void VibratePattern(const std::vector<long>& pattern, int repeat) override {
        m_calls.push_back({"VibratePattern", 0, 0, pattern, repeat});
    }
    void VibrateWaveform(const std::vector<long>& pattern, int repeat) override {
        m_calls.push_back({"VibrateWaveform", 0, 0, pattern, repeat});
    }
    void VibrateDefault() override { m_calls.push_back({"VibrateDefault"}); }
    void Cancel() override { m_calls.push_back({"Cancel"}); }
    bool HasVibrator() const override { return false; }

    const std::vector<Call>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
};

} // namespace Tolvane::Scripts
