// The window runner as a player meets it: the developer's console button is
// there only when asked for with --debug.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using Tolvane::Engine::Render::DecodePng;
using Tolvane::Engine::Render::Image;

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("tolvane-window-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Runs the game in an offscreen window for a second and returns its last frame.
    Image RunAndCapture(const std::string& extraFlags) {
        const fs::path shot = m_folder / "shot.png";
        fs::remove(shot);
        // The GL driver keeps allocations past its unloading, where a sanitizer
        // build's leak check cannot tell them apart; our own code's leaks are
        // checked by the in-process screenshot tests, which name the driver.
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                                    std::string(TOLVANE_GAME_EXECUTABLE) + "' --level 0:0 --seconds 1 --data-dir '" +
                                    (m_folder / "save").string() + "' --screenshot '" + shot.string() + "' " +
                                    extraFlags + " >'" + (m_folder / "log").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream file(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        return DecodePng(bytes);
    }

    // Pixels of the top-right corner, where the console button sits, that are
    // far darker than the sky behind it.
    static int DarkPixelsInCorner(const Image& image) {
        int dark = 0;
        for (int y = 0; y < 90 && y < image.height; ++y) {
            for (int x = std::max(0, image.width - 100); x < image.width; ++x) {
                const std::uint8_t* p = image.At(x, y);
                if (p[0] + p[1] + p[2] < 3 * 70) {
                    ++dark;
                }
            }
        }
        return dark;
    }

    fs::path m_folder;
};

TEST_F(WindowRun, ShowsTheDebugConsoleButtonOnlyWithTheDebugSwitch) {
    const Image plain = RunAndCapture("");
    const Image debug = RunAndCapture("--debug");
    ASSERT_FALSE(plain.Empty());
    ASSERT_FALSE(debug.Empty());
    EXPECT_EQ(DarkPixelsInCorner(plain), 0) << "a player's first screen shows a console button";
    EXPECT_GT(DarkPixelsInCorner(debug), 500) << "--debug shows no console button";
}

} // namespace
