// The level info screen's small parts: the best-time text, the play button's word table, the page strip's
// kinds and the colour wave over a label's letters.

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/levels/info/LevelInfoWidgets.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {
namespace {

using Enums::ProgressState;

// The expected texts need the time rounded to whole milliseconds before it is split: 59.9996 s
// becomes 60,000 ms, so 1 min 0 s, where splitting first would leave 59 in the seconds. The
// minutes wrap at 60, so 3605 s, which is 60 min 5 s, reads 00:05.
TEST(BestTime, MinutesSecondsAndSmallerMillisecondsHoursDropped) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {83.25f, "01:23<voffset=0.15em><size=80%>.250"},
        {3605.0f, "00:05<voffset=0.15em><size=80%>.000"}, // an hour and five seconds
        {0.0f, "00:00<voffset=0.15em><size=80%>.000"},
        {59.9996f, "01:00<voffset=0.15em><size=80%>.000"}, // rounding carries into the minute
        {0.0015f, "00:00<voffset=0.15em><size=80%>.002"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::Panels::LevelInfoPanel::FormatBestTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(GameStartStrings, TheShippedWordsAreReadAndBrokenTablesNameTheField) {
    auto shipped = Configs::LoadGameStartStringsConfig();
    ASSERT_FALSE(shipped->m_playStringsList.empty());
    ASSERT_FALSE(shipped->m_restartStringsList.empty());
    // Each of the twenty draws only has to be a word of the loaded list, so the test holds
    // whichever entry GetPlayString returns and does not depend on the wording of the shipped
    // table.
    for (int i = 0; i < 20; ++i) {
        const std::string word = shipped->GetPlayString();
        EXPECT_NE(std::find(shipped->m_playStringsList.begin(), shipped->m_playStringsList.end(), word),
                  shipped->m_playStringsList.end());
    }
    struct Case {
        const char* json;
        const char* field;
    };
    // The rows break the table in turn by a missing list, an empty list, a word of blanks, a
    // number in place of a word and an array in place of the object. RestartStrings is broken only
    // beside a valid PlayStrings, so the error has to name the second list.
    const Case broken[] = {
        {R"({"RestartStrings": ["Again!"]})", "PlayStrings"},
        {R"({"PlayStrings": [], "RestartStrings": ["Again!"]})", "PlayStrings"},
        {R"({"PlayStrings": ["Go!"], "RestartStrings": ["  "]})", "RestartStrings"},
        {R"({"PlayStrings": ["Go!"], "RestartStrings": [7]})", "RestartStrings"},
        {R"(["Go!"])", ""},
    };
    for (const Case& c : broken) {
        // Only std::runtime_error counts as a proper refusal; an exception of another type leaves
        // the loop uncaught and gtest fails the test.
        try {
            Configs::ParseGameStartStringsConfig(c.json, "words.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("words.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST(LevelPages, EachPageShowsItsLevelsProgress) {
    Engine::Scene scene;
    auto& pagination = scene.CreateObject("Pages").AddComponent<UI::LevelPagination>();
    // One button more than there are levels, so the spare one has to be switched off and stay out
    // of PageKinds.
    for (int i = 0; i < 6; ++i) {
        pagination.m_paginationButtonsList.emplace_back(
            &scene.CreateObject("Page").AddComponent<UI::LevelPaginationButton>());
    }
    ChapterData chapter;
    for (ProgressState state : {ProgressState::Completed, ProgressState::Completing, ProgressState::Unlocking,
                                ProgressState::Unlocked, ProgressState::Locked}) {
        chapter.LevelsList.emplace_back().ProgressState = state;
    }
    pagination.SetPaginationIcons(chapter);
    // Five states fold into three kinds: Completed and Completing give 2, Unlocking and Unlocked
    // give 1, Locked gives 0.
    EXPECT_EQ(pagination.PageKinds(), (std::vector<int>{2, 2, 1, 1, 0}));
    EXPECT_FALSE(pagination.m_paginationButtonsList[5]->GetObject().ActiveSelf()) << "no sixth level";
}

TEST(RecordWave, LettersTakeThePaletteOneAfterTheOtherSkippingBlanksAndStartAgain) {
    Engine::Scene scene;
    auto& ui = Engine::UI::UISystem::Install(scene, {1080, 1920});
    Engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Engine::UI::Canvas>();
    Engine::SceneObject& labelObject = scene.CreateObject("Label", &canvasObject);
    labelObject.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({800, 200});
    auto& label = labelObject.AddComponent<Engine::UI::Text>();
    label.SetText("ab cd");
    label.SetFontSize(60);
    auto& wave = labelObject.AddComponent<UI::RecordText>();
    wave.m_recordText = &label;
    wave.m_swapDelay = 0.1f;
    const Engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    wave.m_palette = {red, green, blue};
    wave.PlayAnimation();
    ASSERT_EQ(label.VisibleCharacterCount(), 4) << "the blank is no letter";
    // The colour of visible letter i, as the label draws it.
    auto colourOf = [&](int letter) {
        // The mesh is built anew on each call because the colours change between frames. A visible
        // letter has four vertices and a blank has none, so 'c' is letter 2 and starts at vertex
        // 8; at() throws if fewer letters were drawn.
        Engine::UI::MeshBuffer mesh;
        label.Populate(mesh, {1.0f, &ui});
        return mesh.Vertices().at(static_cast<size_t>(letter) * 4).color;
    };
    EXPECT_EQ(colourOf(0), red) << "the first letter starts at once";
    // Each frame lasts exactly one m_swapDelay, so the wave moves one letter on and the letters it
    // has reached move one colour on. After two such frames 'a' is blue and 'c' is red.
    scene.RunFrame(0.1f);
    EXPECT_EQ(colourOf(0), green);
    EXPECT_EQ(colourOf(1), red);
    scene.RunFrame(0.1f);
    EXPECT_EQ(colourOf(0), blue);
    EXPECT_EQ(colourOf(2), red) << "'c', after the blank";
    scene.RunFrame(0.1f);
    EXPECT_EQ(colourOf(3), red);
    // The new wave begins at 'a' while the old one is still running out: 'd' has only reached
    // green. The restart must therefore leave the other letters' progress alone.
    scene.RunFrame(0.1f);
    EXPECT_EQ(colourOf(0), red) << "after the last letter the wave starts again";
    EXPECT_EQ(colourOf(2), blue) << "a letter keeps the last colour";
    EXPECT_EQ(colourOf(3), green);
}

} // namespace
} // namespace Tolvane::Scripts
