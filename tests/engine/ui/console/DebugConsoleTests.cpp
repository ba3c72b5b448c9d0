/*
 * Exercises the debug console in two ways: by handing command lines to Execute, and by feeding
 * frames of pointer, text and key input to its ImGui window. Both routes end in registered command
 * callbacks, whose returned or thrown text shows up in Output. The window produces nothing until
 * it is enabled, and input takes effect over several frames, so the order of Frame calls matters.
 */
#include "engine/core/Logger.h"
#include "engine/ui/console/DebugConsole.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace Tolvane::Engine::UI {
namespace {

TEST(DebugConsole, RunsCommandsWithTheirArguments) {
    DebugConsole console;
    std::vector<std::string> seen;
    console.AddCommand("level", "jump to a level", [&seen](const DebugConsole::Arguments& args) {
        seen = args;
        return std::string("going");
    });
    // The run of two spaces yields no empty argument, and the quotes keep a b together as one.
    EXPECT_EQ(console.Execute("level 2  \"a b\""), "going");
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "a b"}));
    EXPECT_EQ(console.Execute("warp"), "unknown command 'warp' (try help)");
    EXPECT_NE(console.Execute("help").find("level - jump to a level"), std::string::npos);
    EXPECT_EQ(console.History().size(), 3u);
    // Blank input leaves the history at three entries, while the unknown warp above was recorded.
    EXPECT_EQ(console.Execute("   "), "");
    EXPECT_EQ(console.History().size(), 3u);
}

TEST(DebugConsole, AFailingCommandReportsItsError) {
    DebugConsole console;
    console.AddCommand("boom", "fails", [](const DebugConsole::Arguments&) -> std::string {
        throw std::invalid_argument("no such resource");
    });
    EXPECT_EQ(console.Execute("boom"), "error: no such resource");
    EXPECT_EQ(console.Output().back(), "error: no such resource");
}

TEST(DebugConsole, BuildsItsWindowWithoutAGpuAndTakesThePointerOverIt) {
    Logger logger;
    logger.SetEcho(false);
    logger.Write(LogLevel::Info, "<b><color=#00FF00FF>[MapController]</color></b> Initialization");
    DebugConsole console(&logger);
    DebugConsole::FrameInput input;
    input.screenSize = {540, 960};
    console.Frame(input);
    EXPECT_EQ(console.DrawData(), nullptr); // disabled: nothing at all
    console.SetEnabled(true);
    console.SetOpen(true);
    // The pointer's y grows upward, so 800 of 960 is in the upper half and the 100 used later is
    // not.
    input.pointer.position = {270, 800}; // inside the window (upper half)
    // ImGui settles hover against windows laid out in earlier frames, so one frame is not enough.
    for (int i = 0; i < 3; ++i) {
        console.Frame(input);
    }
    ASSERT_NE(console.DrawData(), nullptr);
    EXPECT_GT(console.DrawData()->TotalVtxCount, 0);
    EXPECT_TRUE(console.WantsPointer());
    input.pointer.position = {270, 100}; // over the game
    console.Frame(input);
    console.Frame(input);
    EXPECT_FALSE(console.WantsPointer());
}

TEST(DebugConsole, TypingACommandAndEnterRunsIt) {
    DebugConsole console;
    int runs = 0;
    console.AddCommand("ping", "answers", [&runs](const DebugConsole::Arguments&) {
        ++runs;
        return std::string("pong");
    });
    console.SetEnabled(true);
    console.SetOpen(true);
    DebugConsole::FrameInput input;
    input.screenSize = {540, 960};
    console.Frame(input); // opening puts the cursor on the command line (it takes a frame)
    console.Frame(input);
    input.text = "ping";
    console.Frame(input);
    // Cleared so that the Enter frame does not type ping a second time.
    input.text.clear();
    input.keysDown = {DebugConsole::Key::Enter};
    console.Frame(input);
    input.keysDown.clear();
    console.Frame(input);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(console.Output().back(), "pong");
}

} // namespace
} // namespace Tolvane::Engine::UI
