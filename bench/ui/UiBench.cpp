// What a frame of the interface costs on the CPU: layout, text and the draw
// list of a full screen (a resource bar, a level list in a scroll view with a
// grid, the level's time panel and buttons, a dialog), with the glyph cache
// and the text layouts warm, with the running timer changing every frame, and
// with the text laid out against a cold glyph cache for comparison.

#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "engine/ui/font/TextLayout.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::UI;
namespace B = Tolvane::Engine::UI::Build;

std::shared_ptr<FontLibrary> Fonts() {
    static const auto fonts = FontLibrary::LoadDefault();
    return fonts;
}

std::string Time(int frame) {
    char text[96];
    const int ms = frame * 16;
    std::snprintf(text, sizeof text, "<mspace=0.64>%02d:%02d<voffset=0.15em><size=80%%>.%03d",
                  ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

// A whole screen's worth of interface, about what the busiest screens hold.
struct Screen {
    Scene scene;
    UISystem& ui = UISystem::Install(scene, {1080, 2340}, Fonts());
    Text* timer = nullptr;
    std::size_t elements = 0;
    std::size_t labels = 0;

    SceneObject& Node(SceneObject& parent, const char* name) {
        ++elements;
        return B::Child(parent, name);
    }
    Text& Label(SceneObject& parent, const std::string& text, float size) {
        SceneObject& o = Node(parent, "Label");
        B::Fill(o);
        ++labels;
        return B::AddText(o, text, size, TextAnchor::MiddleCenter);
    }

    Screen() {
        const SpritePtr panel =
            Art::RoundedPanel({{60, 62, 76, 230}, {20, 20, 26, 255}, {96, 100, 120, 255}}, "panel");
        const SpritePtr button = Art::RoundedPanel({{94, 168, 62, 255}, {24, 38, 18, 255}}, "button");
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();

        // Resource bar: five counters in a row.
        SceneObject& bar = Node(root, "ResourceBar");
        B::Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120});
        auto& row = bar.AddComponent<HorizontalLayoutGroup>();
        row.spacing = 20;
        for (int i = 0; i < 5; ++i) {
            SceneObject& counter = Node(bar, "Counter");
            B::AddImage(counter, panel);
            Label(counter, std::to_string(1200 + i * 37), 44);
        }

        // A level list: a scroll view with a grid of 60 level buttons.
        SceneObject& view = Node(root, "Scroll");
        B::Place(view, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -80}, {-80, -600});
        B::AddImage(view, panel);
        view.AddComponent<RectMask>();
        auto& scroll = view.AddComponent<ScrollRect>();
        scroll.horizontal = false;
        SceneObject& content = Node(view, "Content");
        scroll.content = &B::Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& grid = content.AddComponent<GridLayoutGroup>();
        grid.cellSize = {220, 260};
        grid.spacing = {20, 20};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 4;
        content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 60; ++i) {
            SceneObject& cell = Node(content, "Level");
            B::AddButton(cell, &B::AddImage(cell, button));
            SceneObject& title = Node(cell, "Title");
            B::Place(title, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            B::AddText(title, "<b>" + std::to_string(i + 1) + "</b>", 72, TextAnchor::MiddleCenter);
            ++labels;
            SceneObject& best = Node(cell, "Best");
            B::Place(best, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            B::AddText(best, Time(i * 977), 30, TextAnchor::MiddleCenter);
            ++labels;
        }

        // The level's time panel and buttons.
        SceneObject& time = Node(root, "Time");
        B::Place(time, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -200}, {540, 140});
        B::AddImage(time, panel);
        timer = &Label(time, Time(0), 76);
        for (int i = 0; i < 2; ++i) {
            SceneObject& b = Node(root, "Button");
            B::Place(b, {static_cast<float>(i), 0}, {static_cast<float>(i), 0}, {0.5f, 0.5f},
                     {i == 0 ? 140.0f : -140.0f, 160}, {180, 180});
            B::AddButton(b, &B::AddImage(b, button));
        }

        // A dialog with a dimmed back and a wrapped text.
        SceneObject& dim = Node(root, "Dim");
        B::Fill(dim);
        B::AddImage(dim, nullptr, {0, 0, 0, 0.5f}, Image::Type::Simple);
        SceneObject& dialog = Node(root, "Dialog");
        B::Place(dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {840, 600});
        B::AddImage(dialog, panel);
        SceneObject& body = Node(dialog, "Body");
        B::Place(body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
        B::AddText(body, "Collect every block of the chapter to open the gate to the next one.", 48,
                   TextAnchor::UpperCenter);
        ++labels;

        ui.BuildDrawList(); // warm: glyphs rasterised, layouts made
    }
};

void BM_UiFrameSteady(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.ui.BuildDrawList().Vertices().data());
    }
    state.counters["elements"] = static_cast<double>(screen.elements);
    state.counters["labels"] = static_cast<double>(screen.labels);
    state.counters["quads"] = static_cast<double>(screen.ui.DrawList().QuadCount());
    state.counters["commands"] = static_cast<double>(screen.ui.DrawList().Commands().size());
}
BENCHMARK(BM_UiFrameSteady)->Unit(benchmark::kMicrosecond);

void BM_UiFrameRunningTimer(benchmark::State& state) {
    Screen screen;
    int frame = 0;
    for (auto _ : state) {
        screen.timer->SetText(Time(++frame));
        benchmark::DoNotOptimize(screen.ui.BuildDrawList().Vertices().data());
    }
    state.counters["glyphMisses"] = static_cast<double>(screen.ui.Atlas().Misses());
}
BENCHMARK(BM_UiFrameRunningTimer)->Unit(benchmark::kMicrosecond);

// Every label laid out again each frame: what a frame would cost if text
// layouts were not kept, with the glyph cache still warm...
void BM_UiTextRelayoutWarmGlyphs(benchmark::State& state) {
    Screen screen;
    const auto texts = screen.scene.FindAll<Text>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (Text* text : texts) {
            text->SetText(text->GetText() + (frame % 2 == 0 ? "" : " "));
        }
        benchmark::DoNotOptimize(screen.ui.BuildDrawList().Vertices().data());
    }
}
BENCHMARK(BM_UiTextRelayoutWarmGlyphs)->Unit(benchmark::kMicrosecond);

// ...and with no glyph cache at all: every glyph rasterised again.
void BM_UiTextLayoutColdGlyphs(benchmark::State& state) {
    Screen screen;
    std::vector<std::vector<StyledChar>> parsed;
    for (Text* text : screen.scene.FindAll<Text>()) {
        parsed.push_back(ParseRichText(text->GetText()));
    }
    TextSettings settings;
    settings.fontSize = 48;
    for (auto _ : state) {
        GlyphAtlas atlas(1024);
        for (const auto& chars : parsed) {
            benchmark::DoNotOptimize(
                LayoutText(chars, settings, *Fonts(), atlas, 1.0f, {400, 200}).glyphs.data());
        }
    }
}
BENCHMARK(BM_UiTextLayoutColdGlyphs)->Unit(benchmark::kMicrosecond);

void BM_UiPointerHitTest(benchmark::State& state) {
    Screen screen;
    int i = 0;
    for (auto _ : state) {
        const Vector2 p(static_cast<float>((i * 37) % 1080), static_cast<float>((i * 91) % 2340));
        ++i;
        benchmark::DoNotOptimize(screen.ui.Raycast(p));
    }
}
BENCHMARK(BM_UiPointerHitTest)->Unit(benchmark::kMicrosecond);

} // namespace
