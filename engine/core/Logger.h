#pragma once

// The platform log (a scene service).

#include <deque>
#include <functional>
#include <string>

namespace Tolvane::Engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

// The platform log. Lines are kept verbatim (they may carry rich-text tags);
// a sink prints them (stderr by default) and the last lines stay available for
// the debug console and for tests.
class Logger {
public:
    using Sink = std::function<void(LogLevel, const std::string& line, const SceneObject* context)>;

    Logger();
    void Write(LogLevel level, const std::string& line, const SceneObject* context = nullptr);
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    // Also keeps printing to the current sink.
    void SetEcho(bool echo) { m_echo = echo; }

    struct Entry {
        LogLevel level;
        std::string line;
    };
    const std::deque<Entry>& Recent() const { return m_recent; }
    void ClearRecent() { m_recent.clear(); }

    static constexpr size_t kRecentCapacity = 512;

private:
    Sink m_sink;
    bool m_echo = true;
    std::deque<Entry> m_recent;
};

} // namespace Tolvane::Engine
