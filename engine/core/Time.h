#pragma once

// Time: the frame clock game code reads.

#include <cstdint>

namespace Tolvane::Engine {

// The frame clock. Game code reads time only from here: the desktop runner
// feeds it real frame durations, the headless runner a simulated clock.
class Time {
public:
    // Seconds of game time since start (scaled).
    double Now() const { return m_time; }
    double UnscaledNow() const { return m_unscaledTime; }
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { m_fixedDeltaTime = step > 0.0f ? step : m_fixedDeltaTime; }
    std::uint64_t FrameCount() const { return m_frameCount; }
    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    void BeginFrame(float unscaledSeconds) {
        m_unscaledDeltaTime = unscaledSeconds;
        m_deltaTime = unscaledSeconds * m_timeScale;
        m_unscaledTime += m_unscaledDeltaTime;
        m_time += m_deltaTime;
        ++m_frameCount;
    }

private:
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    std::uint64_t m_frameCount = 0;
    int m_targetFrameRate = 60;
};

} // namespace Tolvane::Engine
