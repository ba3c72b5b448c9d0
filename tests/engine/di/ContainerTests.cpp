/*
 * Exercises the path from binding components in a Container to reading them through Inject fields.
 * Components are bound first, then looked up directly or written into a Consumer, either by
 * Instantiate, which also wakes the new object, or by InjectComponent on an existing one. Wrong
 * registrations and unfilled references are expected to surface as std::logic_error.
 */
#include "engine/di/Container.h"
#include "engine/di/Inject.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine;

namespace {

struct INeedThings {
    virtual ~INeedThings() = default;
};

struct AudioThing : Component, Bindable, INeedThings {
    TOLVANE_BINDABLE(AudioThing, INeedThings)
};
struct OtherThing : Component, Bindable, INeedThings {
    TOLVANE_BINDABLE(OtherThing, INeedThings)
};
struct NotBindable : Component {};

} // namespace
using AudioThingAlias = AudioThing;
namespace {

// Writes its callbacks to a journal the test owns, so their order can be compared. A null journal
// turns the recording off.
struct Consumer : Component {
    // The field has the same name as its type, so the type is reached through a qualified alias;
    // the unqualified name would change meaning inside the class.
    Inject<::AudioThingAlias> AudioThing{this};
    Inject<Tolvane::Engine::Container> Container{this};
    std::vector<std::string>* journal = nullptr;
    bool sawReferenceInAwake = false;
    void OnInjected() override {
        if (journal != nullptr) {
            journal->push_back("injected");
        }
    }
    void Awake() override {
        sawReferenceInAwake = AudioThing.Get() != nullptr;
        if (journal != nullptr) {
            journal->push_back("awake");
        }
    }
};

} // namespace

TEST(Container, BindsUnderConcreteTypeAndInterfaces) {
    Scene scene;
    Container container(scene);
    auto& audio = scene.CreateObject("audio").AddComponent<AudioThing>();
    auto& other = scene.CreateObject("other").AddComponent<OtherThing>();
    container.Bind(audio);
    container.Bind(other);
    EXPECT_EQ(&container.Resolve<AudioThing>(), &audio);
    const auto all = container.ResolveAll<INeedThings>();
    ASSERT_EQ(all.size(), 2u);
    // An interface base can sit at another address than the component itself, so pointers are
    // compared as INeedThings. Results follow the order of binding.
    EXPECT_EQ(all[0], static_cast<INeedThings*>(&audio));
    EXPECT_EQ(all[1], static_cast<INeedThings*>(&other));
    EXPECT_THROW(container.Bind(audio), std::logic_error) << "a duplicate registration is an authoring error";
    // The container resolves itself without having been bound.
    EXPECT_EQ(&container.Resolve<Container>(), &container);
    auto& plain = scene.CreateObject("plain").AddComponent<NotBindable>();
    EXPECT_THROW(container.Bind(plain), std::logic_error);
}

TEST(Container, InstantiateInjectsBeforeAwake) {
    Scene scene;
    Container container(scene);
    auto& audio = scene.CreateObject("audio").AddComponent<AudioThing>();
    container.Bind(audio);
    std::vector<std::string> journal;
    Consumer* consumer = nullptr;
    SceneObject& root = container.Instantiate("consumer", [&](SceneObject& r, Container&) {
        consumer = &r.AddComponent<Consumer>();
        // Set inside the callback because both journal entries are written before Instantiate
        // returns.
        consumer->journal = &journal;
    });
    ASSERT_NE(consumer, nullptr);
    EXPECT_TRUE(root.IsLive());
    EXPECT_EQ(journal, (std::vector<std::string>{"injected", "awake"}));
    EXPECT_TRUE(consumer->sawReferenceInAwake);
    EXPECT_EQ(consumer->Container.Get(), &container);
}

TEST(Container, UnboundReferenceNamesTheMissingType) {
    Scene scene;
    Container container(scene);
    auto& consumer = scene.CreateObject("c").AddComponent<Consumer>();
    // Injection must get through although no AudioThing is bound; the error is due only when the
    // reference is dereferenced.
    container.InjectComponent(consumer);
    try {
        (void)*consumer.AudioThing;
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("AudioThing"), std::string::npos);
    }
}
