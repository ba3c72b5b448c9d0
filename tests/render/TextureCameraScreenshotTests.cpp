// A camera drawing an off-stage scene into a render texture, shown on screen
// by a UI RawImage, while the screen camera leaves that scene's layer out.

#include "OffscreenSupport.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene_render/ImageEffectPass.h"
#include "engine/scene_render/MeshRenderer.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/scene_render/TextureCameras.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/gles/UIRendererGles.h"

#include <cstdlib>
#include <filesystem>

namespace Tolvane::Engine::Render::Testing {
namespace {

constexpr int kOffStage = 16;

// A unit square facing -Z (towards a camera in front of it).
std::shared_ptr<Mesh> Square() {
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetNormals(std::vector<glm::vec3>(4, {0, 0, -1}));
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Material> Flat(glm::vec4 color) {
    auto m = std::make_shared<Material>(ShaderKind::Unlit);
    m->SetColor(ShaderProperty::Color, color);
    m->SetCull(CullMode::Off);
    return m;
}

struct TextureCameraScene {
    Scene scene;
    UI::UISystem& ui;
    SceneObject& stage = scene.CreateObject("Preview Block");
    SceneObject& previewCameraObject = scene.CreateObject("Preview Camera");
    CameraComponent& previewCamera = previewCameraObject.AddComponent<CameraComponent>();
    SceneObject& mainCameraObject = scene.CreateObject("Main Camera");
    CameraComponent& mainCamera = mainCameraObject.AddComponent<CameraComponent>();
    UI::RawImage* image = nullptr;
    DrawList list;

    explicit TextureCameraScene(glm::ivec2 screen) : ui(UI::UISystem::Install(scene, glm::vec2(screen))) {
        // The off-stage block: red, on its own layer, far from the level.
        stage.SetLayer(kOffStage);
        stage.GetTransform().SetPosition({100, 0, 0});
        auto& block = stage.AddComponent<MeshRenderer>();
        block.Mesh = Square();
        block.Material = Flat({1, 0, 0, 1});
        // A green square on the default layer beside it, seen by both cameras.
        SceneObject& level = scene.CreateObject("Level Block");
        level.GetTransform().SetPosition({101.2f, 0, 0});
        auto& levelBlock = level.AddComponent<MeshRenderer>();
        levelBlock.Mesh = Square();
        levelBlock.Material = Flat({0, 1, 0, 1});

        previewCameraObject.GetTransform().SetPosition({100, 0, -2});
        previewCamera.FieldOfView = 40.0f;
        previewCamera.CullingMask = LayerBit(kOffStage);
        previewCamera.Background = {0.1f, 0.1f, 0.4f, 1.0f};
        previewCamera.TargetTexture = std::make_shared<RenderTexture>(64, 64);
        previewCamera.DisplayTexture = std::make_shared<Texture>(64, 64);

        // The screen camera looks at both squares but leaves the off-stage layer out.
        mainCameraObject.GetTransform().SetPosition({100.6f, 0, -4});
        mainCamera.FieldOfView = 50.0f;
        mainCamera.CullingMask = kAllLayers & ~LayerBit(kOffStage);
        mainCamera.Background = {0, 0, 0, 1};

        // The picture in the upper-left quarter of the screen.
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<UI::Canvas>();
        SceneObject& picture = UI::Build::Child(canvas, "Preview");
        UI::Build::Place(picture, {0, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        image = &picture.AddComponent<UI::RawImage>();
        image->SetTexture(previewCamera.DisplayTexture);
        scene.RunFrame(0.0f);
        SceneRenderer::Collect(scene, list);
    }
};

bool IsRed(const std::uint8_t* p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}
bool IsGreen(const std::uint8_t* p) {
    return p[1] > 200 && p[0] < 60 && p[2] < 60;
}

using TextureCameraTest = OffscreenTest;

TEST_F(TextureCameraTest, TheCamerasPictureShowsInAUiImageAndItsLayerStaysOffTheScreen) {
    TextureCameraScene s(kSize);
    UI::Gles::UIRenderer uiRenderer;
    renderer->BeginFrame(kSize);
    EXPECT_EQ(RenderTextureCameras(s.scene, s.list, *renderer, {}), 1);
    renderer->Render(ToRenderCamera(s.mainCamera, kSize), s.list, {});
    s.ui.UpdateLayout();
    uiRenderer.Render(s.ui.BuildDrawList(), kSize);
    renderer->EndFrame();
    const Image shot = renderer->CaptureScreen();
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0') {
        WritePng(std::filesystem::path(dir) / "texture-camera.png", shot);
    }

    // Inside the picture (x < 90, y > 160 from the bottom): the red block on
    // the preview camera's blue.
    int redInPicture = 0;
    int redElsewhere = 0;
    int green = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = shot.AtScreen(x, y);
            const bool inPicture = x < kSize.x / 2 && y >= kSize.y / 2;
            if (IsRed(p)) {
                (inPicture ? redInPicture : redElsewhere) += 1;
            }
            green += IsGreen(p) && !inPicture ? 1 : 0;
        }
    }
    EXPECT_GT(redInPicture, 1000) << "the preview shows its block";
    EXPECT_EQ(redElsewhere, 0) << "the off-stage layer must not reach the screen camera";
    EXPECT_GT(green, 100) << "the screen camera still draws the default layer";
    // The preview's own background fills the rest of the picture; the picture
    // is upright: its top-left corner is background, its middle red.
    const std::uint8_t* corner = shot.AtScreen(2, kSize.y - 3);
    EXPECT_GT(corner[2], 80);
    EXPECT_LT(corner[0], 60);
    EXPECT_TRUE(IsRed(shot.AtScreen(kSize.x / 4, kSize.y * 3 / 4)));
    // The display copy holds the same picture.
    const Rgba8 middle = s.previewCamera.DisplayTexture->GetPixel(32, 32);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 60);
}

TEST_F(TextureCameraTest, AnInactiveTextureCameraDrawsNothing) {
    TextureCameraScene s(kSize);
    s.previewCameraObject.SetActive(false);
    renderer->BeginFrame(kSize);
    EXPECT_EQ(RenderTextureCameras(s.scene, s.list, *renderer, {}), 0);
    renderer->EndFrame();
}

TEST_F(TextureCameraTest, AnImageEffectDrawsThePictureThroughItsMaterialAndPassesThroughWithout) {
    TextureCameraScene s(kSize);
    const Camera main = ToRenderCamera(s.mainCamera, kSize);
    const Image direct = Draw(main, s.list);

    ImageEffectPass pass;
    renderer->BeginFrame(kSize);
    pass.Render(*renderer, main, s.list, {}, nullptr, kSize);
    renderer->EndFrame();
    EXPECT_EQ(renderer->CaptureScreen().pixels, direct.pixels) << "no material: the plain picture";
    EXPECT_EQ(pass.Picture(), nullptr);

    // A grey tint halves the picture: the green square turns dark green.
    Material dim(ShaderKind::Unlit);
    dim.SetColor(ShaderProperty::Color, {0.5f, 0.5f, 0.5f, 1.0f});
    renderer->BeginFrame(kSize);
    pass.Render(*renderer, main, s.list, {}, &dim, kSize);
    renderer->EndFrame();
    const Image dimmed = renderer->CaptureScreen();
    ASSERT_NE(pass.Picture(), nullptr);
    int compared = 0;
    for (int y = 0; y < kSize.y; y += 7) {
        for (int x = 0; x < kSize.x; x += 7) {
            const std::uint8_t* a = direct.AtScreen(x, y);
            const std::uint8_t* b = dimmed.AtScreen(x, y);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(b[c], a[c] / 2, 2) << x << ", " << y;
            }
            compared += a[1] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 10) << "the green square was sampled";
}

} // namespace
} // namespace Tolvane::Engine::Render::Testing
