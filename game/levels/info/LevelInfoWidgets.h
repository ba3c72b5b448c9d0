// Small widgets of the level info screen: the previous/next level buttons, the page strip, the colour-wave
// text.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/frame/ConfigAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::UI {

class ScaleUIAnimator;

// The step to the previous or next level: an arrow with the level's number,
// a lock when that level is locked, a tick when it is completed.
class LevelInfoLevelButton : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<ScaleUIAnimator> m_scaleUIAnimator;
    Engine::ObjectRef<Engine::UI::Text> m_levelText;
    Engine::ObjectRef<Engine::SceneObject> m_buttonArrow;
    Engine::ObjectRef<Engine::SceneObject> m_buttonLock;
    Engine::ObjectRef<Engine::SceneObject> m_buttonCompleted;

    ScaleUIAnimator* GetScaleUIAnimator() const { return m_scaleUIAnimator.Get(); }
    void Show();
    void HideImmediately();
    void SetAsInteractable(bool interactable);
    void SetText(const std::string& text);
    void SetAsLocked(bool locked);
    void SetAsCompleted(bool completed);
    void AddListener(std::function<void()> action);
    void RemoveAllListeners();
    bool Shown() const { return m_shown; }
    bool Locked() const { return m_locked; }
    bool Completed() const { return m_completed; }

private:
    static void ScaleTo(Engine::SceneObject* object, bool on);
    bool m_shown = false;
    bool m_locked = false;
    bool m_completed = false;
    std::vector<std::uint64_t> m_tokens;
};

// One page of the strip.
class LevelPaginationButton : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::Image> m_buttonImage;
    Engine::ObjectRef<Engine::UI::RectTransform> m_buttonRect;

    void AddListener(std::function<void()> action);
    void SetSprite(Engine::UI::SpritePtr sprite);
    void SetScale(float scale, float duration);
    void SetColor(const Engine::Color& color, float duration);
};

// A strip of one page per level of the chapter, the current one large and bright.
class LevelPagination : public Engine::Component {
public:
    Engine::Color m_inactivePageColor{0.7f, 0.7f, 0.7f, 0.8f};
    std::vector<Engine::ObjectRef<LevelPaginationButton>> m_paginationButtonsList;
    Engine::UI::SpritePtr m_completedSprite;
    Engine::UI::SpritePtr m_unlockedSprite;
    Engine::UI::SpritePtr m_lockedSprite;

    void SetPaginationIcons(const Scripts::ChapterData& chapterData);
    void SetCurrentPage(int index);
    // Which sprite page i shows: 2 completed, 1 unlocked, 0 locked (per level of the last
    // SetPaginationIcons).
    const std::vector<int>& PageKinds() const { return m_pageKinds; }

private:
    std::vector<int> m_pageKinds;
};

// Paints the letters of a label one after the other in the colours of a
// palette, skipping blanks; the wave starts again after the last letter.
class RecordText : public Engine::Component {
public:
    float m_swapDelay = 0.1f;
    std::vector<Engine::Color> m_palette;
    Engine::ObjectRef<Engine::UI::Text> m_recordText;

    void PlayAnimation();
    bool Playing() const { return m_playing; }

protected:
    void Update() override;

private:
    void StartNextPainter();
    struct Painter {
        int character = 0;
        int colour = 0;
        float clock = 0.0f;
    };
    bool m_playing = false;
    int m_nextCharacter = 0;
    float m_walkClock = 0.0f;
    std::vector<Painter> m_painters;
};

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::Configs {

// The words on the play button: one is drawn each time the level info opens.
class GameStartStringsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(GameStartStringsConfig)
public:
    std::vector<std::string> m_playStringsList;
    std::vector<std::string> m_restartStringsList;

    std::string GetPlayString() const;
    std::string GetRestartString() const;

private:
    // The config's own draw, so that a run repeats its words.
    mutable Engine::Random m_random;
};

// Reads {"PlayStrings": [...], "RestartStrings": [...]} (both lists non-empty, no empty words); errors name
// the file, the field and the reason.
std::unique_ptr<GameStartStringsConfig> ParseGameStartStringsConfig(const std::string& json,
                                                                    const std::string& file);
// The shipped table (content/tables/GameStartStringsConfig.json, built into the game).
std::unique_ptr<GameStartStringsConfig> LoadGameStartStringsConfig();

} // namespace Tolvane::Scripts::Configs
