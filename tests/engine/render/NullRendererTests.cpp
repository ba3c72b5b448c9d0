/*
 * Feeds draw lists to a renderer that draws nothing but keeps count, and checks the numbers and
 * the captured image. BeginFrame sets the screen size and zeroes the statistics, and the Render
 * calls that follow add to them until the next BeginFrame.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

TEST(NullRendererTest, CountsTheDrawCallsTheRealBackendWouldMake) {
    Mesh tri("tri");
    tri.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    tri.SetIndices({0, 1, 2});
    Material a, b;
    DrawList list;
    for (int i = 0; i < 50; ++i) {
        // The first 40 items sit on layer 0 and alternate between the materials, giving two
        // batches of 20. The last 10 are on layer 1, which the camera's mask leaves out.
        list.Add(tri, i % 2 ? a : b, glm::mat4(1.0f), i < 40 ? 0 : 1);
    }
    LineRenderer line;
    line.positions = {{0, 0, 0}, {1, 0, 0}};
    list.AddLine(line);

    NullRenderer r;
    r.BeginFrame({100, 200});
    Camera cam;
    cam.cullingMask = LayerBit(0);
    RenderSettings settings;
    r.Render(cam, list, settings);
    EXPECT_EQ(r.FrameStats().cameras, 1u);
    EXPECT_EQ(r.FrameStats().drawCalls, 3u); // two batches and the line
    EXPECT_EQ(r.FrameStats().instances, 40u);
    EXPECT_EQ(r.FrameStats().triangles, 40u);
    settings.shadows.enabled = true;
    r.Render(cam, list, settings);
    EXPECT_EQ(r.FrameStats().shadowPasses, 1u);
    EXPECT_EQ(r.FrameStats().drawCalls, 3u + 3u + 2u); // the second camera adds two shadow batches
    r.BeginFrame({100, 200});
    EXPECT_EQ(r.FrameStats().drawCalls, 0u);
}

TEST(NullRendererTest, CaptureIsTheScreenSizeInTheLastClearColour) {
    NullRenderer r;
    r.BeginFrame({4, 3});
    Camera cam;
    cam.clearColor = {1, 0, 0.5f, 1};
    r.Render(cam, DrawList{}, RenderSettings{});
    const Image img = r.CaptureScreen();
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 3);
    // Three bytes per pixel without alpha: 4 * 3 * 3 = 36.
    ASSERT_EQ(img.pixels.size(), 36u);
    EXPECT_EQ(img.At(3, 2)[0], 255);
    EXPECT_EQ(img.At(3, 2)[1], 0);
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(img.At(3, 2)[2], 128);
}

} // namespace
} // namespace Tolvane::Engine::Render
