// The window runner as a player meets it: the developer's console button is
// there only when asked for with --debug, and --size sets the window's shape.

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    Image RunAndCapture(const std::string& extraFlags, int expectedExit = 0) {
        const fs::path shot = m_folder / "shot.png";
        fs::remove(shot);
        // The GL driver keeps allocations past its unloading, where a sanitizer
        // build's leak check cannot tell them apart; our own code's leaks are
        // checked by the in-process screenshot tests, which name the driver.
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(TOLVANE_GAME_EXECUTABLE) + "' --level 0:0 --seconds 1 --data-dir '" +
            (m_folder / "save").string() + "' --screenshot '" + shot.string() + "' " + extraFlags + " >'" +
            (m_folder / "log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), expectedExit) << command;
        if (expectedExit != 0) {
            return {};
        }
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

// --size gives the window's shape, and the same shape to the pictures of a
// headless run; sizes that are no size are refused before anything starts.
TEST_F(WindowRun, SizeSwitchShapesTheWindowAndTheHeadlessPictures) {
    struct Case {
        const char* flags;
        int width;
        int height;
    };
    const Case cases[] = {
        {"--size 450x1000", 450, 1000},
        {"--size 1280x720", 1280, 720},
        {"--headless --size 1280x720", 1280, 720},
        {"--headless", 540, 960},
    };
    for (const Case& c : cases) {
        const Image image = RunAndCapture(c.flags);
        EXPECT_EQ(image.width, c.width) << c.flags;
        EXPECT_EQ(image.height, c.height) << c.flags;
    }
    for (const char* bad :
         {"--size 540", "--size 0x960", "--size 540x960x2", "--size 20000x100", "--size x"}) {
        RunAndCapture(bad, 105);
    }
}

// The loudest moments of a run, in the sound file it writes: many pistons
// struck at once, and a level's completion with its jingle. The master
// limiter keeps every sample below full scale.
TEST_F(WindowRun, TheLoudestMomentsStayBelowFullScale) {
    struct Case {
        const char* name;
        const char* level;
        std::string script;
    };
    // Ten pistons of one level, struck within a few frames.
    std::string burst = "until-state MainGameState\nwait 2\n";
    for (const char* cell :
         {"0:0:5", "0:1:0", "0:2:4", "0:2:6", "0:3:2", "0:3:3", "0:4:0", "0:4:5", "0:4:6", "0:5:2"}) {
        burst += std::string("tap-cell ") + cell + "\n";
    }
    burst += "wait 3\n";
    const Case cases[] = {
        {"many pistons", "5:8", burst},
        {"completion", "0:0",
         "until-state MainGameState\nwait 2\ntap-cell 0:2:2\nwait 1\ntap-cell 0:0:3\nuntil-state "
         "LevelCompleteState\nwait 4\n"},
    };
    for (const Case& c : cases) {
        const fs::path script = m_folder / "loud.txt";
        const fs::path sound = m_folder / "loud.wav";
        std::ofstream(script) << c.script;
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(TOLVANE_GAME_EXECUTABLE) + "' --headless --level " + c.level + " --data-dir '" +
            (m_folder / "save").string() + "' --script '" + script.string() + "' --audio-out '" +
            sound.string() + "' >'" + (m_folder / "log").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name << ": " << command;
        const auto clip = Tolvane::Engine::Audio::ReadWav(sound.string());
        ASSERT_GT(clip->Frames(), 0u) << c.name;
        int clipped = 0;
        for (std::size_t i = 0; i < clip->Frames(); ++i) {
            for (int ch = 0; ch < clip->Channels(); ++ch) {
                clipped += std::fabs(clip->At(i, ch)) >= 0.9999f ? 1 : 0;
            }
        }
        const float peak = clip->Peak();
        std::printf("%s: peak %.2f dBFS\n", c.name, 20.0 * std::log10(std::max(peak, 1e-9f)));
        EXPECT_EQ(clipped, 0) << c.name;
        EXPECT_LT(peak, 1.0f) << c.name;
        EXPECT_GT(peak, 0.05f) << c.name << " is heard at all";
    }
}

} // namespace
