#pragma once

#include "engine/core/LifeToken.h"
#include "engine/tween/TweenEngine.h"

#include <string>
#include <vector>

namespace Tolvane::Engine::Tweening::Testing {

// A tweenable float with its own life token, standing in for a scene object.
struct Probe {
    float value = 0.0f;
    LifeTokenPtr life = MakeLifeToken();
    const LifeTokenPtr& Life() const { return life; }
    void Destroy() { life->alive = false; }
};

// Engine plus a journal that callbacks write into, to check order.
class TweenFixture {
public:
    TweenEngine engine;
    std::vector<std::string> log;

    // A linear float tween on a probe, targeted at it.
    Tween FloatTo(Probe& probe, float end, float duration) {
        return engine
            .To<float>([&probe] { return probe.value; }, [&probe](float v) { probe.value = v; }, end,
                       duration)
            .SetTarget(TweenTarget::Of(probe))
            .SetEase(Ease::Linear);
    }
    // The same, journaling its callbacks as "<name>:start" etc.
    Tween Logged(Probe& probe, const std::string& name, float end, float duration) {
        return FloatTo(probe, end, duration)
            .OnStart([this, name] { log.push_back(name + ":start"); })
            .OnUpdate([this, name] { log.push_back(name + ":update"); })
            .OnComplete([this, name] { log.push_back(name + ":complete"); });
    }
    std::function<void()> Note(const std::string& entry) {
        return [this, entry] { log.push_back(entry); };
    }
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Update(seconds, seconds);
        }
    }
};

} // namespace Tolvane::Engine::Tweening::Testing
