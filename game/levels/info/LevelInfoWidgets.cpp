/*
 * Runs the small widgets of the level info screen and reads the word table for its play button.
 * Widget parts are held as references that may be empty, and a call on a missing part is skipped.
 * The page strip works from chapter data: SetPaginationIcons picks the active pages and their
 * sprites, and SetCurrentPage tweens size and colour on top. The colour wave runs on frame time:
 * PlayAnimation resets it and paints the first letter, then Update moves the letters through the
 * palette and starts new ones. The word table is checked while it is parsed, so that later draws
 * have something to pick from.
 */
#include "game/levels/info/LevelInfoWidgets.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISystem.h"
#include "game/economy/notifications/TableReading.h"
#include "game/ui/animators/BaseUIAnimator.h"

namespace Tolvane::Scripts::UI {

// ---- Previous / next -------------------------------------------------------------

void LevelInfoLevelButton::ScaleTo(Engine::SceneObject* object, bool on) {
    if (object != nullptr) {
        // Scale 0 hides the part while its object stays active.
        object->GetTransform().SetLocalScale(Engine::Vector3(on ? 1.0f : 0.0f));
    }
}

// With an animator, the button becomes interactable in the callback handed to it; without one, at
// once. m_shown is true from this call on, so it says nothing about whether the animation has
// ended.
void LevelInfoLevelButton::Show() {
    m_shown = true;
    if (ScaleUIAnimator* animator = m_scaleUIAnimator.Get()) {
        animator->Show([this] { SetAsInteractable(true); }, 0.0f);
    } else {
        SetAsInteractable(true);
    }
}

// Clicks are switched off here directly, not left to the animator, so this also works for a button
// without one.
void LevelInfoLevelButton::HideImmediately() {
    m_shown = false;
    SetAsInteractable(false);
    if (ScaleUIAnimator* animator = m_scaleUIAnimator.Get()) {
        animator->HideImmediately(nullptr);
    }
}

void LevelInfoLevelButton::SetAsInteractable(bool interactable) {
    if (m_button) {
        m_button->SetInteractable(interactable);
    }
}

void LevelInfoLevelButton::SetText(const std::string& text) {
    if (m_levelText) {
        m_levelText->SetText(text);
    }
}

// Lock and arrow trade places, and the level number goes away with the arrow. This changes the
// look and the flag alone; whether the button takes clicks is set by SetAsInteractable.
void LevelInfoLevelButton::SetAsLocked(bool locked) {
    m_locked = locked;
    ScaleTo(m_buttonLock.Get(), locked);
    ScaleTo(m_buttonArrow.Get(), !locked);
    if (m_levelText) {
        m_levelText->GetTransform().SetLocalScale(Engine::Vector3(locked ? 0.0f : 1.0f));
    }
}

void LevelInfoLevelButton::SetAsCompleted(bool completed) {
    m_completed = completed;
    ScaleTo(m_buttonCompleted.Get(), completed);
}

// The token is kept so that RemoveAllListeners can take off just the listeners added here and
// leave other subscribers of the button alone.
void LevelInfoLevelButton::AddListener(std::function<void()> action) {
    if (m_button) {
        m_tokens.push_back(m_button->onClick.Subscribe(std::move(action)));
    }
}

void LevelInfoLevelButton::RemoveAllListeners() {
    if (m_button) {
        for (std::uint64_t token : m_tokens) {
            m_button->onClick.Unsubscribe(token);
        }
    }
    // Cleared even when the button is gone, since the tokens belong to that button and have no
    // further use.
    m_tokens.clear();
}

// ---- Pages -----------------------------------------------------------------------

void LevelPaginationButton::AddListener(std::function<void()> action) {
    if (m_button) {
        m_button->onClick.Subscribe(std::move(action));
    }
}

void LevelPaginationButton::SetSprite(Engine::UI::SpritePtr sprite) {
    if (m_buttonImage) {
        m_buttonImage->SetSprite(std::move(sprite));
    }
}

void LevelPaginationButton::SetScale(float scale, float duration) {
    if (!m_buttonRect) {
        return;
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    tweens.Scale(m_buttonRect->GetTransform(), scale, duration).SetEase(Engine::Tweening::Ease::Linear);
}

void LevelPaginationButton::SetColor(const Engine::Color& color, float duration) {
    Engine::UI::Image* image = m_buttonImage.Get();
    if (image == nullptr) {
        return;
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    // The tween's callbacks hold a reference, not the raw pointer, because the image may be
    // destroyed while the tween runs. The getter then falls back to white and the setter does
    // nothing.
    Engine::ObjectRef<Engine::UI::Image> ref = image;
    tweens
        .To<Engine::Color>([ref] { return ref ? ref->GetColor() : Engine::Color::White(); },
                           [ref](Engine::Color c) {
                               if (Engine::UI::Image* target = ref.Get()) {
                                   target->SetColor(c);
                               }
                           },
                           color, duration)
        .SetTarget(Engine::Tweening::TweenTarget::Of(*image));
}

// Pages and levels are matched by index. With 5 buttons and 3 levels, pages 0 to 2 are active,
// pages 3 and 4 are switched off and m_pageKinds holds 3 entries. Levels beyond the last button
// get neither a page nor an entry.
void LevelPagination::SetPaginationIcons(const Scripts::ChapterData& chapterData) {
    m_pageKinds.clear();
    for (size_t i = 0; i < m_paginationButtonsList.size(); ++i) {
        LevelPaginationButton* button = m_paginationButtonsList[i].Get();
        const bool inChapter = i < chapterData.LevelsList.size();
        if (button != nullptr) {
            button->GetObject().SetActive(inChapter);
        }
        if (!inChapter) {
            continue;
        }
        const Enums::ProgressState state = chapterData.LevelsList[i].ProgressState;
        // Relies on the order of the enum: each state after Unlocked counts as completed.
        const int kind =
            state > Enums::ProgressState::Unlocked ? 2 : (state == Enums::ProgressState::Locked ? 0 : 1);
        // Stored even when the button reference is empty, so that entry i still belongs to level
        // i.
        m_pageKinds.push_back(kind);
        if (button != nullptr) {
            button->SetSprite(kind == 2 ? m_completedSprite : kind == 1 ? m_unlockedSprite : m_lockedSprite);
        }
    }
}

// An index outside the strip makes no page current, which leaves them all small and dim.
void LevelPagination::SetCurrentPage(int index) {
    for (size_t i = 0; i < m_paginationButtonsList.size(); ++i) {
        if (LevelPaginationButton* button = m_paginationButtonsList[i].Get()) {
            const bool current = static_cast<int>(i) == index;
            button->SetScale(current ? 1.3f : 0.8f, 0.2f);
            button->SetColor(current ? Engine::Color::White() : m_inactivePageColor, 0.2f);
        }
    }
}

// ---- The colour wave -------------------------------------------------------------

void RecordText::PlayAnimation() {
    m_playing = true;
    m_nextCharacter = 0;
    m_walkClock = 0.0f;
    m_painters.clear();
    if (Engine::UI::Text* label = m_recordText.Get()) {
        label->ClearCharacterColors();
        // The walk needs the label's letters as laid out now.
        if (auto* ui = GetScene().TryService<Engine::UI::UISystem>()) {
            label->ForceMeshUpdate({1.0f, ui});
        }
    }
    StartNextPainter();
}

// Starts one letter and moves the index on. The index is checked against the present count, so it
// goes back to 0 after the last letter and also when the label has become shorter.
void RecordText::StartNextPainter() {
    Engine::UI::Text* label = m_recordText.Get();
    // Blanks are not among the label's visible characters, so the walk passes over them.
    const int count = label != nullptr ? label->VisibleCharacterCount() : 0;
    if (count <= 0 || m_palette.empty()) {
        return;
    }
    if (m_nextCharacter >= count) {
        m_nextCharacter = 0;
    }
    m_painters.push_back({m_nextCharacter, 0, 0.0f});
    // The first colour is set here because Update sets colours from the second one on.
    label->SetCharacterColor(m_nextCharacter, m_palette.front());
    ++m_nextCharacter;
}

// With a delay of 0.1 and three colours, a letter changes at 0.1 and 0.2 seconds after its start,
// and a new letter starts every 0.1. After one long frame of 0.25 the first letter is at its last
// colour, and two more letters have started. A delay of 0 or less must return early, as the walk
// loop below would never end.
void RecordText::Update() {
    Engine::UI::Text* label = m_recordText.Get();
    if (!m_playing || label == nullptr || m_palette.empty() || m_swapDelay <= 0.0f) {
        return;
    }
    // A hair of slack so that sums of frame times land on the steps they are meant to.
    constexpr float kSlack = 1e-4f;
    const float dt = GetScene().Time().DeltaTime();
    // The letters being painted take their next colours first, then the walk moves on.
    for (Painter& painter : m_painters) {
        painter.clock += dt;
        while (painter.clock + kSlack >= m_swapDelay &&
               painter.colour + 1 < static_cast<int>(m_palette.size())) {
            // Subtracting the delay instead of zeroing the clock carries the remainder over, so
            // uneven frames don't add up to drift.
            painter.clock -= m_swapDelay;
            ++painter.colour;
            label->SetCharacterColor(painter.character, m_palette[static_cast<size_t>(painter.colour)]);
        }
    }
    // A letter at its last colour needs no painter and keeps that colour until the walk reaches it
    // again.
    std::erase_if(m_painters,
                  [this](const Painter& p) { return p.colour + 1 >= static_cast<int>(m_palette.size()); });
    m_walkClock += dt;
    while (m_walkClock + kSlack >= m_swapDelay) {
        m_walkClock -= m_swapDelay;
        StartNextPainter();
    }
}

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::Configs {

namespace {

// An empty list gives an empty string instead of an index into nothing.
std::string Draw(const std::vector<std::string>& words, Engine::Random& random) {
    if (words.empty()) {
        return {};
    }
    return words[static_cast<std::size_t>(random.Range(0, static_cast<int>(words.size())))];
}

} // namespace

// Play and restart words draw on the same random source, so each call to either one shifts what
// the other returns next.
std::string GameStartStringsConfig::GetPlayString() const {
    return Draw(m_playStringsList, m_random);
}

std::string GameStartStringsConfig::GetRestartString() const {
    return Draw(m_restartStringsList, m_random);
}

std::unique_ptr<GameStartStringsConfig> ParseGameStartStringsConfig(const std::string& json,
                                                                    const std::string& file) {
    auto config = std::make_unique<GameStartStringsConfig>();
    // The checks sit inside the callback so that their errors pass through ReadTable, which has
    // the file name.
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        config->m_playStringsList = Tables::ReadTexts(root, "PlayStrings", "");
        config->m_restartStringsList = Tables::ReadTexts(root, "RestartStrings", "");
        if (config->m_playStringsList.empty()) {
            throw Engine::JsonFormatError("PlayStrings: needs at least one word");
        }
        if (config->m_restartStringsList.empty()) {
            throw Engine::JsonFormatError("RestartStrings: needs at least one word");
        }
    });
    return config;
}

} // namespace Tolvane::Scripts::Configs
