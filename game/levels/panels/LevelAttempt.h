#pragma once

namespace Tolvane::Scripts::Controllers {

// What the level's own panels read from, and ask of, the level play
// controller. MainGameController implements it and binds under it.
class ILevelAttempt {
public:
    virtual ~ILevelAttempt() = default;
    virtual int ChapterNum() const = 0;
    virtual int LevelNum() const = 0;
    // Elapsed time of the attempt, in seconds.
    virtual float LevelSeconds() const = 0;
    virtual void ResetLevel() = 0;
};

} // namespace Tolvane::Scripts::Controllers
