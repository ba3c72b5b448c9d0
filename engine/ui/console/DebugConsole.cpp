/*
 * Runs a command console in an ImGui context of its own, so its input, style and fonts stay apart
 * from any other context in the program. Frame feeds one frame of input, builds the window and
 * renders it into draw data that DrawData hands out afterwards. Command lines from the text field,
 * the shortcut buttons or outside callers all go through Execute, which records, echoes and runs
 * them and prints the result. Methods that touch ImGui switch to the console's context first and
 * put the previous one back, and BuildWindow relies on Frame having done so.
 */
#include "engine/ui/console/DebugConsole.h"

#include "engine/core/Logger.h"
#include "engine/ui/font/RichText.h"

#include <algorithm>
#include <filesystem>
#include <imgui.h>
#include <sstream>

namespace Tolvane::Engine::UI {

namespace {

// Counts lines kept by Print, not commands; the logger's lines are stored elsewhere and are not
// limited by it.
constexpr std::size_t kOutputLimit = 400;

// The colour a log line asks for with its first colour tag (white without one).
ImVec4 LineColor(const std::string& line, LogLevel level) {
    // The level comes before any tag, so warnings and errors keep their fixed colours whatever the
    // text asks for.
    if (level == LogLevel::Warning) {
        return {1.0f, 0.85f, 0.35f, 1.0f};
    }
    if (level == LogLevel::Error) {
        return {1.0f, 0.45f, 0.40f, 1.0f};
    }
    const auto tag = line.find("<color=");
    if (tag != std::string::npos) {
        const auto end = line.find('>', tag);
        if (end != std::string::npos) {
            // Passes on only the text between "<color=" (7 characters) and ">". For
            // "<color=#ff0000>" the end is at 14, which leaves the 7 characters "#ff0000". Text
            // that does not parse falls through to the default colour.
            if (const auto color = ParseColorTag(std::string_view(line).substr(tag + 7, end - tag - 7))) {
                // Alpha is raised to at least 0.6 so that a faded line stays readable in the log.
                return {color->r, color->g, color->b, std::max(0.6f, color->a)};
            }
        }
    }
    return {0.92f, 0.92f, 0.92f, 1.0f};
}

// ImGui takes a plain function pointer, so the real handler travels as a std::function behind
// UserData. That object has to stay alive for the whole InputText call.
int TextCallback(ImGuiInputTextCallbackData* data) {
    auto* console = static_cast<std::function<void(ImGuiInputTextCallbackData*)>*>(data->UserData);
    (*console)(data);
    return 0;
}

} // namespace

DebugConsole::DebugConsole(Logger* logger, const std::string& fontFile, float fontPixels) : m_logger(logger) {
    // Remembered so that creating the console does not leave its context current for other ImGui
    // code.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
    std::error_code error;
    // The error-code overload keeps a failed file check from throwing; a missing file then falls
    // back to the built-in font at the same size.
    if (!fontFile.empty() && std::filesystem::exists(fontFile, error)) {
        io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontPixels);
    } else {
        ImFontConfig config;
        config.SizePixels = fontPixels;
        io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height); // builds the atlas, with or without a renderer
    // The legacy key table of this ImGui version: our key enum is the index.
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::Left);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::Right);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(Key::Up);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(Key::Down);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(Key::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(Key::End);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(Key::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Enter);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    // Scales paddings and spacings along with the text; 28 pixels gives a factor of about 2.15.
    // The call multiplies the current sizes, so running it again on this style would enlarge them
    // further.
    style.ScaleAllSizes(fontPixels / 13.0f);
    style.WindowRounding = 0.0f; // square, like the rest of the game's art
    style.FrameRounding = 0.0f;
    ImGui::SetCurrentContext(previous != nullptr ? previous : m_context);

    // The map is ordered, so the list comes out sorted by name. The handler captures this, which
    // ties it to this one console object.
    AddCommand("help", "lists the commands", [this](const Arguments&) {
        std::string text;
        for (const auto& [name, entry] : m_commands) {
            text += name + " - " + entry.help + "\n";
        }
        if (!text.empty()) {
            text.pop_back();
        }
        return text;
    });
    // Execute has already echoed the line by the time this runs, so the echo goes too. The empty
    // result prints nothing, which leaves the output empty, while the command history stays.
    AddCommand("clear", "clears the console's output", [this](const Arguments&) {
        m_output.clear();
        if (m_logger != nullptr) {
            m_logger->ClearRecent();
        }
        return std::string();
    });
}

DebugConsole::~DebugConsole() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(m_context);
    // When the console's own context was current it has just been destroyed, so it must not be
    // made current again.
    if (previous != m_context) {
        ImGui::SetCurrentContext(previous);
    }
}

void DebugConsole::AddCommand(const std::string& name, const std::string& help, Command command) {
    // Registering a name a second time replaces the earlier command, including the built-in ones.
    m_commands[name] = {help, std::move(command)};
}

void DebugConsole::AddShortcut(const std::string& label, const std::string& line) {
    m_shortcuts.emplace_back(label, line);
}

DebugConsole::Arguments DebugConsole::Split(const std::string& line) {
    Arguments words;
    std::string word;
    bool quoted = false;
    // Marks that a word has begun even if it holds no characters, so that "" yields an empty
    // argument while repeated blanks yield none. The line say "a b" "" splits into say, a b and an
    // empty word.
    bool any = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes only switch the mode and are dropped, so a"b c"d becomes the single word ab
            // cd. An unclosed quote runs to the end of the line.
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word.push_back(c);
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

// Stores multi-line text as separate lines, so the limit and the drawing both work per line. The
// oldest lines are dropped first.
void DebugConsole::Print(const std::string& line) {
    std::istringstream lines(line);
    std::string part;
    while (std::getline(lines, part)) {
        m_output.push_back(part);
    }
    while (m_output.size() > kOutputLimit) {
        m_output.erase(m_output.begin());
    }
    m_scrollToBottom = true;
}

std::string DebugConsole::Execute(const std::string& line) {
    const Arguments words = Split(line);
    // A blank line leaves no trace in history or output.
    if (words.empty()) {
        return {};
    }
    m_history.push_back(line);
    // Running a line ends any browsing, so the next step back starts at the newest entry again.
    m_historyPos = -1;
    Print("> " + line);
    auto it = m_commands.find(words.front());
    std::string result;
    if (it == m_commands.end()) {
        result = "unknown command '" + words.front() + "' (try help)";
    } else {
        try {
            // The command receives only the words after its name. Exceptions derived from
            // std::exception become the printed and returned text.
            result = it->second.command(Arguments(words.begin() + 1, words.end()));
        } catch (const std::exception& error) {
            result = std::string("error: ") + error.what();
        }
    }
    if (!result.empty()) {
        Print(result);
    }
    return result;
}

void DebugConsole::HistoryStep(int direction) {
    if (m_history.empty()) {
        return;
    }
    const int count = static_cast<int>(m_history.size());
    if (m_historyPos < 0) {
        // Position -1 means no entry is selected. With three entries the first step back picks
        // index 2, further ones 1 and 0, and the oldest entry then holds.
        m_historyPos = direction < 0 ? count - 1 : -1;
    } else {
        m_historyPos += direction;
        if (m_historyPos >= count) {
            m_historyPos = -1;
        }
        m_historyPos = std::max(m_historyPos, 0);
    }
    m_input = m_historyPos >= 0 ? m_history[static_cast<std::size_t>(m_historyPos)] : std::string();
}

void DebugConsole::Frame(const FrameInput& input) {
    // Cleared before the early return, so a disabled console or an empty screen offers no draw
    // data and claims no pointer.
    m_rendered = false;
    m_wantsPointer = false;
    if (!m_enabled || input.screenSize.x <= 0.0f || input.screenSize.y <= 0.0f) {
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(input.screenSize.x, input.screenSize.y);
    // ImGui needs a positive time step, so a zero or negative one is replaced by a sixtieth of a
    // second.
    io.DeltaTime = input.deltaTime > 0.0f ? input.deltaTime : 1.0f / 60.0f;
    // ImGui counts y downwards from the top of the window.
    io.MousePos = ImVec2(input.pointer.position.x, input.screenSize.y - input.pointer.position.y);
    // A press counts even when held is not set, so a very short tap still reaches the buttons.
    io.MouseDown[0] = input.pointer.held || input.pointer.pressed;
    io.MouseWheel = input.wheel;
    // The input lists only keys that are down, so all others are released here; otherwise a key
    // would stay pressed for good.
    for (bool& down : io.KeysDown) {
        down = false;
    }
    for (Key key : input.keysDown) {
        io.KeysDown[static_cast<int>(key)] = true;
    }
    if (!input.text.empty()) {
        io.AddInputCharactersUTF8(input.text.c_str());
    }
    ImGui::NewFrame();
    BuildWindow();
    ImGui::Render();
    // Read after NewFrame, which is where ImGui updates this flag from the mouse state set above.
    m_wantsPointer = io.WantCaptureMouse;
    m_rendered = true;
    ImGui::SetCurrentContext(previous != nullptr ? previous : m_context);
}

ImDrawData* DebugConsole::DrawData() const {
    if (!m_rendered) {
        return nullptr;
    }
    // GetDrawData reads the current context, hence the switch. The data belongs to the console's
    // context and is valid until its next NewFrame.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImDrawData* data = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous != nullptr ? previous : m_context);
    return data;
}

// Must run between NewFrame and Render with the console's context current. Closed, it builds only
// the small tab; open, it builds shortcuts, log and command line from top to bottom.
void DebugConsole::BuildWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    if (!m_open) {
        // A small tab in the top-right corner opens it (touch first: no
        // keyboard needed); the top-left belongs to the game's return button.
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8, 8), ImGuiCond_Always, ImVec2(1, 0));
        ImGui::Begin("##console-tab", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
        if (ImGui::Button(">_")) {
            // Also requests keyboard focus; the full window follows in the next frame, since this
            // one returns after the tab.
            SetOpen(true);
        }
        ImGui::End();
        return;
    }
    // Place and size are set only when the window appears, so the user can move and resize it
    // while it is open.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing);
    bool open = true;
    if (!ImGui::Begin("Console", &open, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
        // ImGui wants End for every Begin, even when Begin reports that there is nothing to draw.
        ImGui::End();
        m_open = open;
        return;
    }
    for (const auto& [label, line] : m_shortcuts) {
        if (ImGui::Button(label.c_str())) {
            // Runs before the log is built, so the output of a button shows in this same frame.
            Execute(line);
        }
        ImGui::SameLine();
    }
    ImGui::NewLine();
    // Height kept free under the log for the command line; the negative child height means all
    // remaining space minus this.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("##log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (m_logger != nullptr) {
        for (const auto& entry : m_logger->Recent()) {
            ImGui::PushStyleColor(ImGuiCol_Text, LineColor(entry.line, entry.level));
            // The tags are removed only for display, because LineColor needs the raw line to find
            // its colour.
            ImGui::TextUnformatted(StripRichText(entry.line).c_str());
            ImGui::PopStyleColor();
        }
    }
    for (const std::string& line : m_output) {
        ImGui::TextUnformatted(line.c_str());
    }
    // Follows new lines only when the view is already at the end or something was printed, so a
    // reader who scrolled up is not pulled down by log traffic.
    if (m_scrollToBottom || ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        ImGui::SetScrollHereY(1.0f);
    }
    m_scrollToBottom = false;
    ImGui::EndChild();

    // InputText edits a fixed buffer, so m_input is copied in before and read back after. Lines
    // are cut to 511 characters plus the terminator.
    char buffer[512];
    const std::size_t n = std::min(m_input.size(), sizeof buffer - 1);
    std::copy_n(m_input.begin(), n, buffer);
    buffer[n] = '\0';
    std::function<void(ImGuiInputTextCallbackData*)> onKey = [this](ImGuiInputTextCallbackData* data) {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
            HistoryStep(data->EventKey == ImGuiKey_UpArrow ? -1 : 1);
            // While the field is active ImGui edits its own copy of the text, so the history entry
            // has to be put in through the callback data; setting m_input alone would not show it.
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, m_input.c_str());
        }
    };
    ImGui::SetNextItemWidth(-1);
    if (m_focusInput) {
        // Opening the console puts the cursor on the command line.
        ImGui::SetKeyboardFocusHere();
        m_focusInput = false;
    }
    const bool entered = ImGui::InputText(
        "##command", buffer, sizeof buffer,
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory, TextCallback, &onKey);
    m_input = buffer;
    if (entered) {
        Execute(m_input);
        m_input.clear();
        // Enter takes the focus off the field; -1 refers to the widget just built and gives it
        // back for the next command.
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::End();
    m_open = open;
}

} // namespace Tolvane::Engine::UI
