#pragma once

// One pop-up: a short text on a rounded backing that fades in, stays for its
// lifetime, fades out and removes itself.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/animators/BaseUIAnimator.h"

#include <string>

namespace Tolvane::Scripts::UI {

class PopUp : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Text> m_notificationText;
    // The backing's and the text's fades.
    Engine::ObjectRef<FadeUIAnimator> m_fadeUIAnimator;
    Engine::ObjectRef<FadeTextUIAnimator> m_fadeTextUIAnimator;

    // Sets the text and fades the pop-up in from nothing; after `lifetime`
    // seconds of game time both fades go out, and once the backing's has
    // finished the pop-up destroys itself.
    void Initialize(const std::string& text, float lifetime);

    const std::string& Message() const { return m_message; }
    float Lifetime() const { return m_lifetime; }
    // Whether its lifetime is over and it is fading out.
    bool IsLeaving() const { return m_leaving; }

    // Raised when it has faded out, right before it destroys itself (not when
    // a newer pop-up replaces it).
    Engine::Event<> OnGone;

private:
    Engine::Routine Live(float lifetime);
    void Leave();

    std::string m_message;
    float m_lifetime = 0.0f;
    bool m_leaving = false;
    Engine::RoutineHandle m_life;
};

} // namespace Tolvane::Scripts::UI
