// The screen capture service: a request is answered by the next drawn frame, or, when nothing draws,
// by the on-demand source after a frame, or fails; it never waits forever.

#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine::Render;

namespace {

Image Picture(int width) {
    Image image;
    image.width = width;
    image.height = 1;
    image.channels = 3;
    image.pixels.assign(static_cast<size_t>(width * 3), 7);
    return image;
}

TEST(ScreenCapture, ADrawnFrameAnswersEveryWaitingRequestOnce) {
    ScreenCapture capture;
    std::vector<int> widths;
    capture.Request([&](std::optional<Image> image) { widths.push_back(image ? image->width : -1); });
    capture.Request([&](std::optional<Image> image) { widths.push_back(image ? image->width : -1); });
    capture.EndFrame(); // the frame the request was made in ends before it is drawn
    capture.Deliver(Picture(4));
    capture.Deliver(Picture(9));
    capture.EndFrame();
    capture.EndFrame();
    EXPECT_EQ(widths, (std::vector<int>{4, 4}));
    EXPECT_FALSE(capture.HasPending());
}

TEST(ScreenCapture, WithoutADrawnFrameTheSourceAnswersAfterAFrameOrTheRequestFails) {
    struct Case {
        bool source;
        int expected;
    };
    for (const Case c : {Case{true, 5}, Case{false, -1}}) {
        ScreenCapture capture;
        int sourceCalls = 0;
        if (c.source) {
            capture.SetSource([&sourceCalls]() -> std::optional<Image> {
                ++sourceCalls;
                return Picture(5);
            });
        }
        int answer = 0;
        capture.Request([&](std::optional<Image> image) { answer = image ? image->width : -1; });
        capture.EndFrame();
        EXPECT_EQ(answer, 0) << "a drawer still has this frame to answer";
        capture.EndFrame();
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(sourceCalls, c.source ? 1 : 0);
        EXPECT_FALSE(capture.HasPending());
    }
}

TEST(ScreenCapture, ARequestMadeWhileAnsweringWaitsForALaterFrame) {
    ScreenCapture capture;
    int answers = 0;
    capture.Request([&](std::optional<Image>) {
        ++answers;
        capture.Request([&](std::optional<Image>) { ++answers; });
    });
    capture.Deliver(Picture(2));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(capture.HasPending());
    capture.Deliver(Picture(2));
    EXPECT_EQ(answers, 2);
}

} // namespace
