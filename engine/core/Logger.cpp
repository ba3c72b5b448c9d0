/*
 * Keeps a bounded history of log lines and passes each to a replaceable sink, by default stderr.
 */
#include "engine/core/Logger.h"

#include <cstdio>

namespace Tolvane::Engine {

Logger::Logger()
    : m_sink([](LogLevel level, const std::string& line, const SceneObject*) {
          std::fprintf(stderr, "%s%s\n",
                       level == LogLevel::Warning ? "warning: " : (level == LogLevel::Error ? "error: " : ""),
                       line.c_str());
      }) {}

void Logger::Write(LogLevel level, const std::string& line, const SceneObject* context) {
    m_recent.push_back({level, line});
    if (m_recent.size() > kRecentCapacity) {
        m_recent.pop_front();
    }
    if (m_echo && m_sink) {
        m_sink(level, line, context);
    }
}

} // namespace Tolvane::Engine
