#include "game/economy/shop/Trader.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/frame/AnimatorEventReceiver.h"
#include "game/frame/AnimatorWrapper.h"
#include "game/presentation/audio/AudioController.h"

namespace Tolvane::Scripts::UI {

using Engine::Vector3;

void Trader::Start() {
    if (AnimatorEventReceiver* receiver = m_animatorEventReceiver.Get()) {
        receiver->OnAnimationEventInvoked.Subscribe(this, [this](const std::string& name) {
            if (name != "WoodStep") {
                return;
            }
            ++m_steps;
            if (AudioController.Get() != nullptr) {
                AudioController->Play(Enums::SoundClass::WoodStep, Enums::SoundType::Sfx,
                                      GetTransform().Position(), GetScene().SharedRandom().Range(0.9f, 1.1f));
            }
        });
    }
}

void Trader::OnDestroy() {
    if (AnimatorEventReceiver* receiver = m_animatorEventReceiver.Get()) {
        receiver->OnAnimationEventInvoked.Unsubscribe(this);
    }
}

void Trader::SetRotation(Vector3 eulerAngles, std::function<void()> callback) {
    Engine::SceneObject* figure = m_traderTransform.Get();
    if (figure == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    auto tween =
        GetScene().Service<Engine::Tweening::TweenEngine>().Rotate(figure->GetTransform(), eulerAngles, 0.3f);
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
}

Vector3 Trader::GetLookRotation(const Engine::Transform& lookObject, const Engine::Transform& lookAtObject) {
    return lookObject.Position() - lookAtObject.Position();
}

void Trader::PlayIdleAnimation() {
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->SetTrigger("Idle");
    }
}

void Trader::PlayRunAnimation() {
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->SetTrigger("Run");
    }
}

namespace {

Engine::SceneObject& Part(Engine::SceneObject& parent, const std::string& name, Vector3 position,
                          Vector3 size) {
    Engine::SceneObject& part = parent.GetScene().CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(size);
    return part;
}

std::shared_ptr<const Engine::Anim::AnimatorController> TraderController() {
    static const auto controller = [] {
        // Idle: a slow breath and a glance to each side.
        auto idle = std::make_shared<Engine::Anim::Clip>("TraderIdle", true);
        idle->AddPositionTrack("Figure/Body")
            .AddKey(0.0f, {0, 1.05f, 0})
            .AddKey(1.0f, {0, 1.09f, 0})
            .AddKey(2.0f, {0, 1.05f, 0});
        idle->AddEulerTrack("Figure/Head")
            .AddKey(0.0f, {0, 0, 0})
            .AddKey(0.8f, {0, 20, 0})
            .AddKey(1.2f, {0, 20, 0})
            .AddKey(2.0f, {0, -15, 0});
        idle->SetLength(2.0f);
        // Run: legs and arms swing against each other; a step sounds as each foot lands.
        auto run = std::make_shared<Engine::Anim::Clip>("TraderRun", true);
        run->AddEulerTrack("Figure/LegLeft")
            .AddKey(0.0f, {35, 0, 0})
            .AddKey(0.25f, {-35, 0, 0})
            .AddKey(0.5f, {35, 0, 0});
        run->AddEulerTrack("Figure/LegRight")
            .AddKey(0.0f, {-35, 0, 0})
            .AddKey(0.25f, {35, 0, 0})
            .AddKey(0.5f, {-35, 0, 0});
        run->AddEulerTrack("Figure/ArmLeft")
            .AddKey(0.0f, {-30, 0, 0})
            .AddKey(0.25f, {30, 0, 0})
            .AddKey(0.5f, {-30, 0, 0});
        run->AddEulerTrack("Figure/ArmRight")
            .AddKey(0.0f, {30, 0, 0})
            .AddKey(0.25f, {-30, 0, 0})
            .AddKey(0.5f, {30, 0, 0});
        run->AddEvent(0.0f, "WoodStep");
        run->AddEvent(0.25f, "WoodStep");
        run->SetLength(0.5f);
        auto graph = std::make_shared<Engine::Anim::AnimatorController>();
        graph->AddParameter("Idle", Engine::Anim::ParameterType::Trigger);
        graph->AddParameter("Run", Engine::Anim::ParameterType::Trigger);
        const int idleNode = graph->AddNode("Idle", idle);
        const int runNode = graph->AddNode("Run", run);
        graph->AddTransition(Engine::Anim::AnyState, idleNode).When("Idle").Duration(0.15f);
        graph->AddTransition(Engine::Anim::AnyState, runNode).When("Run").Duration(0.15f);
        return std::shared_ptr<const Engine::Anim::AnimatorController>(graph);
    }();
    return controller;
}

} // namespace

void BuildTrader(Engine::SceneObject& root, Engine::Container&) {
    Engine::SceneObject& figure = Part(root, "Figure", {0, 0, 0}, {1, 1, 1});
    Part(figure, "Body", {0, 1.05f, 0}, {0.5f, 0.6f, 0.3f});
    Engine::SceneObject& head = Part(figure, "Head", {0, 1.6f, 0}, {1, 1, 1});
    Part(head, "Face", {0, 0, 0}, {0.42f, 0.42f, 0.42f});
    Part(head, "Hat", {0, 0.26f, 0}, {0.5f, 0.1f, 0.5f});
    Part(figure, "ArmLeft", {-0.34f, 1.3f, 0}, {0.16f, 0.55f, 0.16f});
    Part(figure, "ArmRight", {0.34f, 1.3f, 0}, {0.16f, 0.55f, 0.16f});
    Part(figure, "LegLeft", {-0.13f, 0.38f, 0}, {0.2f, 0.7f, 0.22f});
    Part(figure, "LegRight", {0.13f, 0.38f, 0}, {0.2f, 0.7f, 0.22f});
    auto& animator = root.AddComponent<Engine::Anim::Animator>();
    animator.SetController(TraderController());
    auto& wrapper = root.AddComponent<AnimatorWrapper>();
    wrapper.m_animator = &animator;
    auto& receiver = root.AddComponent<AnimatorEventReceiver>();
    auto& trader = root.AddComponent<Trader>();
    trader.m_traderTransform = &figure;
    trader.m_headTransform = &head;
    trader.m_animatorWrapper = &wrapper;
    trader.m_animatorEventReceiver = &receiver;
}

} // namespace Tolvane::Scripts::UI
