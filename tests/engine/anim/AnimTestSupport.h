// Shared fixture of the animator tests: a scene with a logger and a journal of callbacks.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Anim::Testing {

// Writes "enter:<node>" / "exit:<node>" (with a prefix when given) into a journal.
class Recorder : public StateBehaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string prefix = {})
        : m_journal(&journal), m_prefix(std::move(prefix)) {}
    void OnStateEnter(Animator&, const StateInfo& info, int) override {
        m_journal->push_back(m_prefix + "enter:" + std::string(info.name));
    }
    void OnStateExit(Animator&, const StateInfo& info, int) override {
        m_journal->push_back(m_prefix + "exit:" + std::string(info.name));
    }

private:
    std::vector<std::string>* m_journal;
    std::string m_prefix;
};

struct AnimFixture : ::testing::Test {
    static constexpr float kFrame = 0.1f;

    // Declared before the scene so that they outlive it.
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Recorder>> recorders;
    Scene scene;
    Logger& logger = InitLogger(scene);

    static Logger& InitLogger(Scene& s) {
        Logger& l = s.AddService(std::make_unique<Logger>());
        l.SetEcho(false);
        return l;
    }

    // An animated object running `controller`, with one recorder on every node.
    Animator& MakeAnimator(const std::shared_ptr<AnimatorController>& controller,
                           const std::string& name = "Hero") {
        SceneObject& object = scene.CreateObject(name);
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(controller);
        for (const Node& node : controller->Nodes()) {
            recorders.push_back(std::make_unique<Recorder>(journal));
            animator.AddBehaviour(node.name, recorders.back().get());
        }
        return animator;
    }

    void Step(int frames = 1, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(seconds);
        }
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& e : logger.Recent()) {
            if (e.level == LogLevel::Warning) {
                lines.push_back(e.line);
            }
        }
        return lines;
    }
};

} // namespace Tolvane::Engine::Anim::Testing
