#pragma once

// The in-game debug console (Dear ImGui).

#include "engine/core/MathTypes.h"
#include "engine/input/TouchInput.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ImDrawData;
struct ImGuiContext;

namespace Tolvane::Engine {
class Logger;
}

namespace Tolvane::Engine::UI {

// The in-game debug console (Dear ImGui): the recent log lines with their
// colours, a command line with history, and buttons for the commands used
// most. Commands are registered by name; a line is split at blanks and the
// first word picks the command.
//
// Each frame: Frame(input) builds the console; DrawData() is what the ImGui
// renderer draws; WantsPointer() tells the game the pointer is the console's.
// While disabled nothing is drawn and nothing is taken.
class DebugConsole {
public:
    using Arguments = std::vector<std::string>;
    // Returns the text to print (may be empty); throw to report a failure.
    using Command = std::function<std::string(const Arguments&)>;

    enum class Key { Tab, Left, Right, Up, Down, Home, End, Delete, Backspace, Enter, Escape, Count };

    struct FrameInput {
        Vector2 screenSize{0.0f}; // pixels
        float deltaTime = 1.0f / 60.0f;
        PointerState pointer;      // origin bottom-left, as everywhere in the game
        std::string text;          // UTF-8 typed this frame
        std::vector<Key> keysDown; // keys held this frame
        float wheel = 0.0f;
    };

    // `logger` gives the log lines shown (none: only the console's own output).
    // `fontFile` is a TrueType file for the console's text (empty: ImGui's own).
    explicit DebugConsole(Logger* logger = nullptr, const std::string& fontFile = {},
                          float fontPixels = 28.0f);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    void AddCommand(const std::string& name, const std::string& help, Command command);
    // A button in the console that runs `line`.
    void AddShortcut(const std::string& label, const std::string& line);
    bool HasCommand(const std::string& name) const { return m_commands.count(name) != 0; }
    // Runs a command line and returns what it printed (also kept in the output).
    std::string Execute(const std::string& line);
    const std::vector<std::string>& Output() const { return m_output; }
    const std::vector<std::string>& History() const { return m_history; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) {
        m_focusInput = open && !m_open;
        m_open = open;
    }

    void Frame(const FrameInput& input);
    // What the last Frame built (none while disabled).
    ImDrawData* DrawData() const;
    // The pointer is over the console (or dragging in it): the game should ignore it.
    bool WantsPointer() const { return m_wantsPointer; }

    ImGuiContext* Context() const { return m_context; }

    // Splits a command line at blanks; "double quotes" keep blanks inside an argument.
    static Arguments Split(const std::string& line);

private:
    struct Entry {
        std::string help;
        Command command;
    };
    void Print(const std::string& line);
    void BuildWindow();
    void HistoryStep(int direction);

    Logger* m_logger;
    ImGuiContext* m_context = nullptr;
    std::map<std::string, Entry> m_commands;
    std::vector<std::pair<std::string, std::string>> m_shortcuts;
    std::vector<std::string> m_output;
    std::vector<std::string> m_history;
    int m_historyPos = -1;
    std::string m_input;
    bool m_enabled = false;
    bool m_open = false;
    bool m_wantsPointer = false;
    bool m_rendered = false;
    bool m_scrollToBottom = false;
    bool m_focusInput = false;
};

} // namespace Tolvane::Engine::UI
